// Keeps the host's folders pointing one way: core ← platform ← assets ← lan ← commands ← shell ← main.cpp.
// Every library has all of `host/` on its include path, so the compiler alone would accept a wrong-way include;
// this check asks the compiler (with each file's own flags from compile_commands.json) which host headers every
// source and header pulls in, directly or not, and rejects any that lives in a folder above the includer's.
// It then plants a wrong-way include in a temporary copy and fails unless that include is caught.
import { spawn } from 'node:child_process';
import {
  cpSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  readdirSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

export const LAYERS = ['core', 'platform', 'assets', 'lan', 'commands', 'shell', 'main.cpp'];

/** The layer of a path relative to the root, or null for what is not a host layer (tests, tools, system). */
export function layerOf(rootDir, file) {
  const rel = relative(join(rootDir, 'host'), file);
  if (rel.startsWith('..')) return null;
  const index = LAYERS.indexOf(rel.split('/')[0]);
  return index < 0 ? null : index;
}

/** Splits a command line as a POSIX shell would for the plain words CMake writes. */
export function splitCommand(command) {
  const words = [];
  let word = null;
  for (let i = 0; i < command.length; i++) {
    const c = command[i];
    if (c === ' ' || c === '\t') {
      if (word !== null) words.push(word);
      word = null;
    } else if (c === '\\' && i + 1 < command.length) {
      word = (word ?? '') + command[++i];
    } else if (c === '"' || c === "'") {
      const end = command.indexOf(c, i + 1);
      word = (word ?? '') + command.slice(i + 1, end < 0 ? undefined : end).replace(/\\(.)/g, '$1');
      i = end < 0 ? command.length : end;
    } else {
      word = (word ?? '') + c;
    }
  }
  if (word !== null) words.push(word);
  return words;
}

/** The compiler flags of one entry, without its output, its source and its warnings-as-errors. */
function flagsOf(entry) {
  const words = entry.arguments ?? splitCommand(entry.command);
  const flags = [];
  for (let i = 1; i < words.length; i++) {
    const w = words[i];
    if (w === '-o' || w === '-MF' || w === '-MT' || w === '-MQ') i++;
    else if (w === '-c' || w === '-MD' || w === '-MMD' || w === '-Werror' || w === entry.file) continue;
    else flags.push(w);
  }
  return { compiler: words[0], flags };
}

/** Runs the preprocessor for its list of user headers (`-MM`) on a file, or on stdin when `input` is given. */
function dependencies(compiler, flags, cwd, target, input) {
  return new Promise((resolveDeps, reject) => {
    const args = input === undefined ? [...flags, '-MM', target] : [...flags, '-MM', '-x', 'c++', '-'];
    const child = spawn(compiler, args, { cwd, stdio: ['pipe', 'pipe', 'pipe'] });
    let out = '';
    let err = '';
    child.stdout.on('data', (d) => (out += d));
    child.stderr.on('data', (d) => (err += d));
    child.on('error', reject);
    child.on('close', (status) => {
      if (status !== 0) reject(new Error(`${target}: ${err.trim().slice(0, 2000)}`));
      else {
        const words = out.replace(/\\\n/g, ' ').split(/\s+/).filter(Boolean);
        resolveDeps(words.slice(1).map((w) => resolve(cwd, w)));
      }
    });
    child.stdin.end(input ?? '');
  });
}

async function inPool(tasks, width) {
  const results = [];
  let next = 0;
  const worker = async () => {
    while (next < tasks.length) {
      const i = next++;
      results[i] = await tasks[i]();
    }
  };
  await Promise.all(Array.from({ length: width }, worker));
  return results;
}

function headersUnder(dir) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const path = join(dir, e.name);
    if (e.isDirectory()) return headersUnder(path);
    return e.name.endsWith('.hpp') ? [path] : [];
  });
}

/**
 * One line per wrong-way include found in the sources under `rootDir`, compiled as `compileCommands` says.
 * `only`, when given, limits the sources and headers looked at (the planted proof needs one file).
 */
export async function wrongWayIncludes(rootDir, compileCommands, only) {
  const wanted = (file) => layerOf(rootDir, file) !== null && (only === undefined || only.includes(file));
  const sources = new Map();
  const flagsByLayer = new Map();
  for (const entry of compileCommands) {
    const file = resolve(entry.directory, entry.file);
    const layer = layerOf(rootDir, file);
    if (layer === null) continue;
    const { compiler, flags } = flagsOf(entry);
    if (!flagsByLayer.has(layer)) flagsByLayer.set(layer, { compiler, flags, cwd: entry.directory });
    if (wanted(file)) sources.set(file, { compiler, flags, cwd: entry.directory, layer });
  }
  const tasks = [...sources].map(([file, s]) => async () => [
    file,
    s.layer,
    await dependencies(s.compiler, s.flags, s.cwd, file),
  ]);
  // A header no source of its folder includes would escape the sources' lists: each is also read on its own.
  for (const header of headersUnder(join(rootDir, 'host'))) {
    const layer = layerOf(rootDir, header);
    const base = flagsByLayer.get(layer);
    if (!wanted(header) || base === undefined) continue;
    const input = `#include "${relative(join(rootDir, 'host'), header)}"\n`;
    tasks.push(async () => [
      header,
      layer,
      await dependencies(base.compiler, base.flags, base.cwd, header, input),
    ]);
  }
  const found = [];
  for (const [file, layer, deps] of await inPool(tasks, Math.max(1, Math.min(2, availableParallelism())))) {
    for (const dep of deps) {
      const depLayer = layerOf(rootDir, dep);
      if (depLayer !== null && depLayer > layer) {
        const host = join(rootDir, 'host');
        found.push(
          `${relative(host, file)} pulls in ${relative(host, dep)}: ${LAYERS[depLayer]} sits above ${LAYERS[layer]}`,
        );
      }
    }
  }
  return [...new Set(found)].sort();
}

// Wrong-way includes planted in a copy, one in a source and one in a header only its own folder would read.
export const PLANTED = [
  { file: 'platform/thread.cpp', include: 'lan/limits.hpp' },
  { file: 'core/text.hpp', include: 'platform/thread.hpp' },
];

/** The planted includes the check missed in a copy of the host (none when it holds). */
export async function plantedIncludesMissed(rootDir, compileCommands) {
  const copy = mkdtempSync(join(tmpdir(), 'dorven-includes-'));
  try {
    cpSync(join(rootDir, 'host'), join(copy, 'host'), { recursive: true });
    const moved = JSON.parse(JSON.stringify(compileCommands).replaceAll(`${rootDir}/`, `${copy}/`));
    for (const entry of moved) mkdirSync(entry.directory, { recursive: true });
    const files = PLANTED.map((p) => join(copy, 'host', p.file));
    for (const [i, p] of PLANTED.entries()) {
      writeFileSync(files[i], `#include "${p.include}"\n${readFileSync(files[i], 'utf8')}`);
    }
    const found = await wrongWayIncludes(copy, moved, files);
    return PLANTED.filter((p) => !found.some((line) => line.startsWith(`${p.file} pulls in ${p.include}:`)));
  } finally {
    rmSync(copy, { recursive: true, force: true });
  }
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const rootDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
  const database = join(rootDir, process.argv[2] ?? 'build', 'compile_commands.json');
  if (!existsSync(database)) {
    console.error(`${database} is missing: run make build first.`);
    process.exit(1);
  }
  const compileCommands = JSON.parse(readFileSync(database, 'utf8'));
  const found = await wrongWayIncludes(rootDir, compileCommands);
  for (const line of found) console.error(line);
  const missed = await plantedIncludesMissed(rootDir, compileCommands);
  for (const p of missed) console.error(`A planted include of ${p.include} in ${p.file} went unnoticed.`);
  if (found.length > 0 || missed.length > 0) process.exit(1);
  console.log(
    `Host includes point one way (${LAYERS.join(' ← ')}); the planted wrong-way includes are caught.`,
  );
}
