// JSON helpers of the LAN server benchmark (bench/lan.sh), which drives the server through the
// test harness: the owner's snapshot with many records, the harness command lines, the login body,
// and reading one member out of an answer.
//
//   node bench/lan-fixture.mjs snapshot RECORDS        the snapshot JSON
//   node bench/lan-fixture.mjs start PORT SNAPSHOT     the harness line starting the server
//   node bench/lan-fixture.mjs login                   the login body
//   node bench/lan-fixture.mjs member NAME < answer    a member of a harness or HTTP answer
import { readFileSync } from 'node:fs';

const pinHash = '1'.repeat(64);
const passwordHash = '2'.repeat(64);

function snapshot(count) {
  const records = [];
  for (let i = 0; i < count; i += 1) {
    records.push({
      id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`,
      op_uuid: `10000000-0000-4000-8000-${String(i).padStart(12, '0')}`,
      version_enregistrement: 1 + (i % 5),
      cree_le: '2025-01-15T08:30:00.000Z',
      modifie_le: '2025-02-01T17:45:12.345Z',
      est_exemple: false,
      est_formation: false,
      libelle: `Dépense de préparation numéro ${i}`,
      categorie: ['Fournitures', 'Transport', 'Inscription', 'Annales'][i % 4],
      montant: 1500 + i,
      date: '12/03/2025',
      statut: i % 3 === 0 ? 'Payé' : 'Prévu',
      notes: 'Achat effectué au centre-ville, justificatif conservé dans le classeur.',
    });
  }
  return {
    app_nom: 'DORVEN',
    app_version: '1.2.0',
    identifiant_paquet: 'com.dorven.bench',
    structure: { nomOrganisme: 'Banc LAN' },
    comptes: [
      {
        id: 'c-bench',
        identifiant: 'bench',
        nom_complet: 'Banc de mesure',
        role: 'gestionnaire',
        actif: true,
        sel_hex: '00112233445566778899aabbccddeeff',
        pin_hash_hex: pinHash,
        mot_de_passe_hash_hex: passwordHash,
        premier_acces: false,
      },
    ],
    invitations: [],
    tables: { budget_bac: records },
    tombstones: [],
  };
}

function member(text, name) {
  let value = JSON.parse(text);
  // A harness answer carries the command's JSON text in `ok`.
  if (typeof value.ok === 'string') value = JSON.parse(value.ok);
  if (!(name in value)) throw new Error(`Membre ${name} absent de : ${text.slice(0, 200)}`);
  return value[name];
}

const [command, ...args] = process.argv.slice(2);
switch (command) {
  case 'snapshot':
    process.stdout.write(JSON.stringify(snapshot(Number(args[0] ?? 10000))));
    break;
  case 'start':
    process.stdout.write(
      JSON.stringify({
        cmd: 'demarrer_serveur_wifi',
        args: { port: Number(args[0]), snapshotJson: readFileSync(args[1], 'utf8') },
      }) + '\n',
    );
    break;
  case 'login':
    process.stdout.write(
      JSON.stringify({
        identifiant: 'bench',
        pin_hash_hex: pinHash,
        mot_de_passe_hash_hex: passwordHash,
        device_label: 'Banc LAN',
      }),
    );
    break;
  case 'member':
    process.stdout.write(String(member(readFileSync(0, 'utf8'), args[0])));
    break;
  default:
    throw new Error(`Commande inconnue : ${command}`);
}
