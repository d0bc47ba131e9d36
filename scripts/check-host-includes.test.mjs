import { describe, expect, it } from 'vitest';
import { layerOf, splitCommand } from './check-host-includes.mjs';

describe('the host include check', () => {
  it.each([
    ['/r/host/core/text.hpp', 0],
    ['/r/host/platform/thread.cpp', 1],
    ['/r/host/lan/limits.hpp', 3],
    ['/r/host/shell/automation.cpp', 5],
    ['/r/host/main.cpp', 6],
    ['/r/host/tests/lan/router_test.cpp', null],
    ['/r/host/tools/embed_assets.cpp', null],
    ['/usr/include/glib-2.0/glib.h', null],
    ['/r/build/host/asset_table_data.cpp', null],
  ])('places %s in layer %s', (file, layer) => {
    expect(layerOf('/r', file)).toBe(layer);
  });

  it('reads the flags CMake writes, quoted defines included', () => {
    expect(
      splitCommand('/usr/bin/c++ -I/r/host -DNOM=\\"dorven\\" -D\'A=b c\' -o x.o -c /r/host/main.cpp'),
    ).toEqual([
      '/usr/bin/c++',
      '-I/r/host',
      '-DNOM="dorven"',
      '-DA=b c',
      '-o',
      'x.o',
      '-c',
      '/r/host/main.cpp',
    ]);
  });
});
