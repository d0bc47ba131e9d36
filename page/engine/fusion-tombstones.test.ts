import { describe, expect, it } from 'vitest';
import { fusionnerListes, normaliserTombstones, retirerMarqueurs } from './fusion-tombstones';
import type { Tombstone } from './types';

const m = (table: string, id: string, deleted_at = 't0', deleted_by = 'a'): Tombstone => ({
  table,
  id,
  deleted_at,
  deleted_by,
});

describe('deletion marker list', () => {
  it('keeps one marker per key in first-entry order, taking the newest values', () => {
    const fusion = fusionnerListes(
      [m('t', '1'), m('t', '2'), m('u', '1')],
      [m('t', '1', 't9', 'b'), m('t', '3')],
    );
    expect(fusion).toEqual([m('t', '1', 't9', 'b'), m('t', '2'), m('u', '1'), m('t', '3')]);
  });

  it('keeps only the last markers in that order', () => {
    const stockes = Array.from({ length: 5 }, (_, i) => m('t', String(i)));
    expect(fusionnerListes(stockes, [m('t', '0', 't9'), m('t', '9')], 4).map((x) => x.id)).toEqual([
      '2',
      '3',
      '4',
      '9',
    ]);
  });

  it.each([
    [undefined, []],
    [{ table: 't' }, []],
    [[null, 3, { table: 't', id: 7 }], [{ table: 't', id: '7', deleted_at: '', deleted_by: '' }]],
  ])('reads %j as %j', (stocke, attendu) => {
    expect(normaliserTombstones(stocke)).toEqual(attendu);
  });

  it('removes the markers of one record and says when there were none', () => {
    expect(retirerMarqueurs([m('t', '1'), m('u', '1')], 't', '1')).toEqual([m('u', '1')]);
    expect(retirerMarqueurs([m('u', '1')], 't', '1')).toBeNull();
  });
});
