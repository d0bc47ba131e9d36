# The two commands of the README: `make run` and `make test`. Both start with the idempotent set-up.
SHELL := /bin/bash
.DEFAULT_GOAL := build
BUILD := build
ASAN := build-asan
JOBS ?= $(shell nproc)

.PHONY: setup page build build-asan run test package bench fuzz fmt lint clean

setup:
	@bash scripts/setup.sh

page: setup
	@npx vite build --logLevel warn

build: page
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: page
	@cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDORVEN_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS) --target dorven_tests

run: build
	@./$(BUILD)/dorven-preparation-bac

test: build build-asan
	@bash scripts/run-tests.sh

# The Debian package dorven-preparation-bac_{version}_{arch}.deb, written to build/paquet/.
package: build
	@bash packaging/construire-paquet.sh $(BUILD) $(BUILD)/paquet

bench: build
	@bash scripts/setup.sh --bench
	@bash bench/run.sh

fuzz: setup
	@bash scripts/fuzz.sh

fmt: setup
	@npx prettier --write . >/dev/null
	@git ls-files -co --exclude-standard 'host/*.cpp' 'host/*.hpp' | xargs -r clang-format -i

lint: build
	@npx eslint .
	@npx tsc --noEmit -p tsconfig.json
	@bash scripts/clang-tidy.sh build

clean:
	@rm -rf $(BUILD) $(ASAN) build-fuzz dist .reports
