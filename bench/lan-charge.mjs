// LAN server under load, as collaborators and attackers on the local network would load it, on
// 127.0.0.1 only (other loopback addresses stand for other devices). Drives the server through the
// test harness, the way the desktop window drives it. Measured and printed, never asserted.
//
//   node bench/lan-charge.mjs [HARNESS]        (default build/dorven-lan-harness)
//
// LAN_CHARGE_RECORDS (default 10000): records in the published snapshot.
// LAN_CHARGE_PENDING (default 2000): changes pending when the login time is measured.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { randomUUID } from 'node:crypto';

const harnessPath = process.argv[2] ?? 'build/dorven-lan-harness';
const records = Number(process.env.LAN_CHARGE_RECORDS ?? 10000);
const pendingTarget = Number(process.env.LAN_CHARGE_PENDING ?? 2000);
const pinHash = '1'.repeat(64);
const passwordHash = '2'.repeat(64);

function snapshot(count) {
  const rows = [];
  for (let i = 0; i < count; i += 1) {
    rows.push({
      id: `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`,
      version_enregistrement: 1 + (i % 5),
      cree_le: '2025-01-15T08:30:00.000Z',
      modifie_le: '2025-02-01T17:45:12.345Z',
      designation: `Dépense de préparation numéro ${i}`,
      poste_bac: ['Calculatrice & Fournitures', 'Transport & Repas examen'][i % 2],
      montant_mvt: 1500 + i,
      observations: 'Achat effectué au centre-ville, justificatif conservé dans le classeur.',
    });
  }
  return {
    identifiant_paquet: 'com.dorven.charge',
    structure: { nomOrganisme: 'Banc LAN' },
    comptes: [
      {
        id: 'c-bench',
        identifiant: 'bench',
        nom_complet: 'Banc de mesure',
        role: 'gestionnaire',
        actif: true,
        sel_hex: '00',
        pin_hash_hex: pinHash,
        mot_de_passe_hash_hex: passwordHash,
      },
    ],
    invitations: [],
    tables: { budget_bac: rows },
    tombstones: [],
  };
}

// The harness: one JSON line per command, one answer line each.
function startHarness(dataHome) {
  const child = spawn(harnessPath, [], {
    env: { ...process.env, XDG_DATA_HOME: dataHome },
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  let buffer = '';
  const waiting = [];
  child.stdout.on('data', (chunk) => {
    buffer += chunk;
    let end;
    while ((end = buffer.indexOf('\n')) >= 0) {
      const line = buffer.slice(0, end);
      buffer = buffer.slice(end + 1);
      waiting.shift()?.(JSON.parse(line));
    }
  });
  return {
    child,
    call(cmd, args = {}) {
      return new Promise((resolve) => {
        waiting.push(resolve);
        child.stdin.write(JSON.stringify({ cmd, args }) + '\n');
      });
    },
  };
}

function request(raw, { localAddress = '127.0.0.1', port, timeoutMs = 20000 }) {
  return new Promise((resolve) => {
    const started = process.hrtime.bigint();
    const socket = net.connect({ host: '127.0.0.1', port, localAddress }, () => socket.write(raw));
    const chunks = [];
    let done = false;
    const finish = (ok) => {
      if (done) return;
      done = true;
      socket.destroy();
      const bytes = Buffer.concat(chunks);
      const ms = Number(process.hrtime.bigint() - started) / 1e6;
      resolve({ ok, bytes, ms, status: Number(bytes.subarray(9, 12).toString()) });
    };
    const timer = setTimeout(() => finish(false), timeoutMs);
    socket.on('data', (chunk) => {
      chunks.push(chunk);
      const all = Buffer.concat(chunks);
      const headEnd = all.indexOf('\r\n\r\n');
      if (headEnd < 0) return;
      const head = all.subarray(0, headEnd).toString();
      const length = /content-length: *(\d+)/i.exec(head);
      const expected = length ? Number(length[1]) : 0;
      if (all.length >= headEnd + 4 + expected) {
        clearTimeout(timer);
        finish(true);
      }
    });
    socket.on('error', () => {
      clearTimeout(timer);
      finish(false);
    });
    socket.on('close', () => {
      clearTimeout(timer);
      finish(chunks.length > 0);
    });
  });
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function rssMiB(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024;
}

function line(label, value) {
  process.stdout.write(`${label.padEnd(58)} ${value}\n`);
}

const data = mkdtempSync(path.join(tmpdir(), 'dorven-lan-charge-'));
const harness = startHarness(data);
try {
  const started = await harness.call('demarrer_serveur_wifi', {
    port: 0,
    snapshotJson: JSON.stringify(snapshot(records)),
  });
  const port = JSON.parse(started.ok).port;
  const loginBody = JSON.stringify({
    identifiant: 'bench',
    pin_hash_hex: pinHash,
    mot_de_passe_hash_hex: passwordHash,
  });
  const post = (target, body, extra = '') =>
    `POST ${target} HTTP/1.1\r\nConnection: close\r\n${extra}Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`;
  const login = await request(post('/api/wifi/login', loginBody), { port });
  const token = JSON.parse(login.bytes.subarray(login.bytes.indexOf('\r\n\r\n') + 4).toString()).token;
  const auth = `Authorization: Bearer ${token}\r\n`;
  process.stdout.write(`banc LAN en charge : ${records} fiches publiées\n`);

  // 1. An idle collaborator's poll: the whole copy, compressed, or 304 when nothing changed.
  const poll = (extra) =>
    request(`GET /api/wifi/snapshot HTTP/1.1\r\nConnection: close\r\n${auth}${extra}\r\n`, { port });
  const plain = await poll('');
  const etag = /etag: *([^\r\n]+)/i.exec(plain.bytes.toString('latin1', 0, 2000))?.[1] ?? '';
  const timesOf = async (extra) => {
    const times = [];
    let bytes = 0;
    for (let i = 0; i < 20; i += 1) {
      const answer = await poll(extra);
      times.push(answer.ms);
      bytes = answer.bytes.length;
    }
    return { bytes, p50: percentile(times, 50) };
  };
  const full = await timesOf('');
  const gzip = await timesOf('Accept-Encoding: gzip, deflate\r\n');
  const unchanged = await timesOf(`Accept-Encoding: gzip, deflate\r\nIf-None-Match: ${etag}\r\n`);
  line('sondage au repos, copie entière (octets, ms p50)', `${full.bytes} o  ${full.p50.toFixed(1)} ms`);
  line('sondage au repos, gzip (octets, ms p50)', `${gzip.bytes} o  ${gzip.p50.toFixed(1)} ms`);
  line('sondage au repos, 304 (octets, ms p50)', `${unchanged.bytes} o  ${unchanged.p50.toFixed(1)} ms`);

  // 2. Memory with 200 snapshot answers waiting for clients that do not read them.
  const rssBefore = rssMiB(harness.child.pid);
  const unread = [];
  for (let i = 0; i < 200; i += 1) {
    // Spread over addresses, each within its share of the connections.
    const socket = net.connect({ host: '127.0.0.1', port, localAddress: `127.0.1.${1 + (i % 50)}` });
    socket.on('error', () => {});
    socket.pause();
    socket.write(`GET /api/wifi/snapshot HTTP/1.1\r\n${auth}\r\n`);
    unread.push(socket);
  }
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const rssHeld = rssMiB(harness.child.pid);
  unread.forEach((socket) => socket.destroy());
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const rssAfter = rssMiB(harness.child.pid);
  line(
    'mémoire : avant / 200 copies non lues / après (Mio)',
    `${rssBefore.toFixed(0)} / ${rssHeld.toFixed(0)} / ${rssAfter.toFixed(0)}`,
  );

  // 3. The owner's host commands while four clients post 4 MiB login bodies.
  const huge = JSON.stringify({ identifiant: 'bench', device_label: 'x'.repeat(4 * 1024 * 1024 - 64) });
  let flooding = true;
  const flood = async (index) => {
    while (flooding)
      await request(post('/api/wifi/login', huge), { port, localAddress: `127.0.2.${index + 1}` });
  };
  const floods = [0, 1, 2, 3].map(flood);
  await new Promise((resolve) => setTimeout(resolve, 500));
  const latencies = [];
  for (let i = 0; i < 200; i += 1) {
    const t = process.hrtime.bigint();
    await harness.call('etat_serveur_wifi');
    latencies.push(Number(process.hrtime.bigint() - t) / 1e6);
  }
  flooding = false;
  await Promise.all(floods);
  line(
    'commande du propriétaire sous 4 envois de 4 Mio (p50 / p99 ms)',
    `${percentile(latencies, 50).toFixed(2)} / ${percentile(latencies, 99).toFixed(2)}`,
  );

  // 4. A legitimate device while one address holds 4,500 slow connections.
  const slow = [];
  for (let i = 0; i < 4500; i += 1) {
    const socket = net.connect({ host: '127.0.0.1', port, localAddress: '127.0.3.1' });
    socket.on('error', () => {});
    socket.on('connect', () => socket.write('G'));
    slow.push(socket);
  }
  await new Promise((resolve) => setTimeout(resolve, 2000));
  let served = 0;
  for (let i = 0; i < 100; i += 1) {
    const answer = await request('GET /api/wifi/info HTTP/1.1\r\nConnection: close\r\n\r\n', {
      port,
      timeoutMs: 2000,
    });
    if (answer.ok && answer.status === 200) served += 1;
  }
  slow.forEach((socket) => socket.destroy());
  line("appareil légitime, 4 500 connexions lentes d'une adresse (servies)", `${served} %`);

  // 5. Keep-alive: one connection for 2,000 polls of /api/wifi/info, against a new one each.
  const keepAlive = await new Promise((resolve) => {
    const socket = net.connect({ host: '127.0.0.1', port }, () => {
      let left = 2000;
      let buffer = '';
      const t = process.hrtime.bigint();
      socket.write('GET /api/wifi/info HTTP/1.1\r\n\r\n');
      socket.on('data', (chunk) => {
        buffer += chunk;
        const headEnd = buffer.indexOf('\r\n\r\n');
        const length = Number(/Content-Length: (\d+)/.exec(buffer)?.[1] ?? -1);
        if (headEnd < 0 || length < 0 || buffer.length < headEnd + 4 + length) return;
        buffer = buffer.slice(headEnd + 4 + length);
        left -= 1;
        if (left === 0) {
          socket.destroy();
          resolve(2000 / (Number(process.hrtime.bigint() - t) / 1e9));
        } else socket.write('GET /api/wifi/info HTTP/1.1\r\n\r\n');
      });
    });
  });
  const t = process.hrtime.bigint();
  for (let i = 0; i < 500; i += 1)
    await request('GET /api/wifi/info HTTP/1.1\r\nConnection: close\r\n\r\n', { port });
  const closing = 500 / (Number(process.hrtime.bigint() - t) / 1e9);
  line(
    'info en série : connexion gardée / nouvelle connexion (req/s)',
    `${keepAlive.toFixed(0)} / ${closing.toFixed(0)}`,
  );

  // 6. A login with many changes pending (a login appends to the journal).
  let pending = 0;
  const worker = async () => {
    while (pending < pendingTarget) {
      pending += 1;
      const body = JSON.stringify({
        type: 'upsert',
        table: 'budget_bac',
        op_uuid: randomUUID(),
        record: { id: randomUUID(), designation: 'Banc', montant_mvt: pending },
      });
      await request(post('/api/wifi/mutate', body, auth), { port });
    }
  };
  await Promise.all(Array.from({ length: 8 }, worker));
  const loginTimes = [];
  for (let i = 0; i < 20; i += 1)
    loginTimes.push((await request(post('/api/wifi/login', loginBody), { port })).ms);
  line(
    `connexion avec ${pendingTarget} modifications en attente (ms p50)`,
    percentile(loginTimes, 50).toFixed(1),
  );
} finally {
  harness.child.stdin.end();
  await new Promise((resolve) => harness.child.on('exit', resolve));
  rmSync(data, { recursive: true, force: true });
}
