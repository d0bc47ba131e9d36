/* global document */
// The runtime floor of the start-up bench: the bare window's two lines, drawn by React once Dexie has opened
// a database and read a table, as the application's first screen does before anything of its own.
import Dexie from 'dexie';
import { createElement as h, Fragment } from 'react';
import { createRoot } from 'react-dom/client';

const base = new Dexie('plancher');
base.version(1).stores({ comptes: 'identifiant' });
base
  .table('comptes')
  .toArray()
  .then((comptes) =>
    createRoot(document.getElementById('racine')).render(
      h(
        Fragment,
        null,
        h('h1', null, 'Bonjour'),
        h('p', null, `Une page minimale pour comparer (${comptes.length}).`),
      ),
    ),
  );
