// LAN server under load, as collaborators and attackers on the local network would load it, on
// 127.0.0.1 only (other loopback addresses stand for other devices). Drives the server through the
// test harness, the way the desktop window drives it. Measured and printed, never asserted.
//
//   node bench/lan-charge.mjs [HARNESS]        (default build/dorven-lan-harness)
//
// Needs python3 for the clients that stop reading (see `unreadClients`).
//
// LAN_CHARGE_RECORDS (default 10000): records in the published snapshot.
// LAN_CHARGE_SLOW (default 4500): slow connections held open by one hostile address.
// LAN_CHARGE_PENDING (default 10000, the queue's cap): changes pending when the login time is measured.
//
// The same script measures an older server too: where it lacks a feature (ETag, compression,
// keep-alive), the line says so instead of a figure.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import net from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { randomUUID } from 'node:crypto';
import { Worker } from 'node:worker_threads';

const harnessPath = process.argv[2] ?? 'build/dorven-lan-harness';
const records = Number(process.env.LAN_CHARGE_RECORDS ?? 10000);
const slowCount = Number(process.env.LAN_CHARGE_SLOW ?? 4500);
const pendingTarget = Number(process.env.LAN_CHARGE_PENDING ?? 10000);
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

// One request on a new connection; resolves once the whole answer is in (or on failure). The
// connection is then left for the server to close first, so that the client's side keeps no
// TIME_WAIT port: tens of thousands of requests would otherwise run out of local ports.
function request(raw, { localAddress = '127.0.0.1', port, timeoutMs = 20000 }) {
  return new Promise((resolve) => {
    const started = process.hrtime.bigint();
    const socket = net.connect({ host: '127.0.0.1', port, localAddress }, () => socket.write(raw));
    const chunks = [];
    let received = 0;
    let expected = -1;
    let done = false;
    const finish = (ok, error) => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      const ms = Number(process.hrtime.bigint() - started) / 1e6;
      const bytes = Buffer.concat(chunks);
      resolve({ ok, bytes, ms, error, status: Number(bytes.subarray(9, 12).toString()) });
      const linger = setTimeout(() => socket.destroy(), 1000);
      socket.once('close', () => clearTimeout(linger));
      socket.resume();
    };
    const timer = setTimeout(() => {
      finish(false, 'délai');
      socket.destroy();
    }, timeoutMs);
    socket.on('data', (chunk) => {
      if (done) return;
      chunks.push(chunk);
      received += chunk.length;
      if (expected < 0) {
        const all = Buffer.concat(chunks);
        const headEnd = all.indexOf('\r\n\r\n');
        if (headEnd < 0) return;
        const length = /content-length: *(\d+)/i.exec(all.subarray(0, headEnd).toString('latin1'));
        expected = headEnd + 4 + (length ? Number(length[1]) : 0);
      }
      if (received >= expected) finish(true);
    });
    socket.on('error', (error) => finish(false, error.code));
    socket.on('close', () => finish(chunks.length > 0, 'fermée'));
  });
}

// One client posting the same body again and again until told to stop; answers its statuses (0 for
// a connection cut before an answer).
const floodClient = `
const { workerData, parentPort } = require('node:worker_threads');
const net = require('node:net');
const { port, localAddress, body } = workerData;
const payload = Buffer.concat([
  Buffer.from('POST /api/wifi/login HTTP/1.1\\r\\nConnection: close\\r\\nContent-Length: ' +
    Buffer.byteLength(body) + '\\r\\n\\r\\n'),
  Buffer.from(body),
]);
let flooding = true;
parentPort.on('message', () => { flooding = false; });
const once = () => new Promise((resolve) => {
  const chunks = [];
  const socket = net.connect({ host: '127.0.0.1', port, localAddress }, () => socket.write(payload));
  const timer = setTimeout(() => socket.destroy(), 20000);
  socket.on('data', (chunk) => chunks.push(chunk));
  socket.on('error', () => {});
  socket.on('close', () => {
    clearTimeout(timer);
    const answer = Buffer.concat(chunks);
    resolve(answer.length >= 12 ? Number(answer.subarray(9, 12).toString()) : 0);
  });
});
(async () => {
  const statuses = [];
  while (flooding) statuses.push(await once());
  parentPort.postMessage(statuses);
  parentPort.close();
})();
`;

// Clients that ask for the snapshot and then read nothing until their input closes; each sits on its
// own loopback address among 50, within the per-address share. Prints "pret", then at the end
// "commencees N": how many had a 200 answer on its way.
const unreadClients = `
import socket, sys
port, token, count = int(sys.argv[1]), sys.argv[2], int(sys.argv[3])
clients = []
for i in range(count):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    s.bind(('127.0.1.%d' % (1 + i % 50), 0))
    s.connect(('127.0.0.1', port))
    s.sendall(('GET /api/wifi/snapshot HTTP/1.1\\r\\nAuthorization: Bearer %s\\r\\n\\r\\n' % token).encode())
    clients.append(s)
print('pret', flush=True)
sys.stdin.read()
started = 0
for s in clients:
    s.settimeout(1)
    try:
        started += s.recv(12) == b'HTTP/1.1 200'
    except OSError:
        pass
    s.close()
print('commencees %d' % started, flush=True)
`;

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function rssMiB(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024;
}

function freePort() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function counts(statuses) {
  const byStatus = new Map();
  for (const status of statuses) byStatus.set(status, (byStatus.get(status) ?? 0) + 1);
  return [...byStatus].map(([status, count]) => `${status || 'coupée'}×${count}`).join(' ');
}

function line(label, value) {
  process.stdout.write(`${label.padEnd(58)} ${value}\n`);
}

const data = mkdtempSync(path.join(tmpdir(), 'dorven-lan-charge-'));
const harness = startHarness(data);
try {
  const started = await harness.call('demarrer_serveur_wifi', {
    // Port 0 would mean the default port, which another copy may hold.
    port: await freePort(),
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
  const headOf = (answer) => {
    const end = answer.bytes.indexOf('\r\n\r\n');
    return answer.bytes.toString('latin1', 0, end < 0 ? Math.min(answer.bytes.length, 4000) : end);
  };
  const plain = await poll('');
  const etag = /^etag: *([^\r\n]+)/im.exec(headOf(plain))?.[1] ?? '';
  // Bytes received (head and body) and time per poll, 20 polls.
  const timesOf = async (extra) => {
    const times = [];
    let last;
    for (let i = 0; i < 20; i += 1) {
      last = await poll(extra);
      times.push(last.ms);
    }
    return { bytes: last.bytes.length, status: last.status, head: headOf(last), p50: percentile(times, 50) };
  };
  const full = await timesOf('');
  const gzip = await timesOf('Accept-Encoding: gzip, deflate\r\n');
  const gzipped = /^content-encoding: *gzip/im.test(gzip.head);
  line('sondage au repos, copie entière (octets, ms p50)', `${full.bytes} o  ${full.p50.toFixed(1)} ms`);
  line(
    'sondage au repos, gzip accepté (octets, ms p50)',
    `${gzip.bytes} o  ${gzip.p50.toFixed(1)} ms${gzipped ? '' : '  (réponse non compressée)'}`,
  );
  if (etag) {
    const unchanged = await timesOf(`Accept-Encoding: gzip, deflate\r\nIf-None-Match: ${etag}\r\n`);
    line(
      `sondage au repos, If-None-Match (octets, ms p50)`,
      `${unchanged.bytes} o  ${unchanged.p50.toFixed(1)} ms  (statut ${unchanged.status})`,
    );
  } else line('sondage au repos, If-None-Match', 'pas d’ETag dans la réponse : pas de 304');

  // 2. Memory with 200 snapshot answers waiting for clients that do not read them.
  const rssBefore = rssMiB(harness.child.pid);
  // Loopback receive buffers grow to 32 MiB here and would take whole answers off the server's
  // hands, so these clients are Python sockets with a 4 KiB receive buffer, set before connecting
  // (Node cannot set it): what the server has not sent stays in its own memory, as with a phone
  // that stopped reading over Wi-Fi.
  const unread = spawn('python3', ['-c', unreadClients, String(port), token, '200'], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  let unreadOut = '';
  unread.stdout.on('data', (chunk) => (unreadOut += chunk));
  const unreadReady = () => unreadOut.includes('pret');
  while (!unreadReady() && unread.exitCode === null) await sleep(50);
  // The peak over 8 s: a server building one copy per connection takes a while to build them all.
  let rssHeld = 0;
  for (let i = 0; i < 16; i += 1) {
    await sleep(500);
    rssHeld = Math.max(rssHeld, rssMiB(harness.child.pid));
  }
  // Proof that the answers were on their way: the status line each client finds once it reads.
  unread.stdin.end();
  await new Promise((resolve) => unread.on('exit', resolve));
  const started200 = Number(/commencees (\d+)/.exec(unreadOut)?.[1] ?? 0);
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const rssAfter = rssMiB(harness.child.pid);
  line(
    'mémoire : avant / 200 copies non lues (pic) / après (Mio)',
    `${rssBefore.toFixed(0)} / ${rssHeld.toFixed(0)} / ${rssAfter.toFixed(0)}  (${started200} réponses 200 en cours)`,
  );

  // 3. The owner's host commands while four clients post 4 MiB login bodies.
  // An identifier no account has, so that the flood's failures throttle nobody measured later.
  const huge = JSON.stringify({ identifiant: 'inconnu', device_label: 'x'.repeat(4 * 1024 * 1024 - 64) });
  // One host command every 2 ms for 5 s, the way the owner's page calls them, sampled the same way
  // with and without the flood.
  const sampleOwner = async () => {
    const latencies = [];
    const end = Date.now() + 5000;
    while (Date.now() < end) {
      const t = process.hrtime.bigint();
      await harness.call('etat_serveur_wifi');
      latencies.push(Number(process.hrtime.bigint() - t) / 1e6);
      await sleep(2);
    }
    return latencies;
  };
  const quiet = await sampleOwner();
  // Each flooding client is its own thread, so that writing its bodies never delays this thread's
  // host commands.
  const floods = [0, 1, 2, 3].map(
    (index) =>
      new Worker(floodClient, {
        eval: true,
        workerData: { port, localAddress: `127.0.2.${index + 1}`, body: huge },
      }),
  );
  await sleep(500);
  const loaded = await sampleOwner();
  const floodStatuses = (
    await Promise.all(
      floods.map(
        (flood) =>
          new Promise((resolve) => {
            flood.once('message', resolve);
            flood.postMessage('stop');
          }),
      ),
    )
  ).flat();
  const figures = (values) =>
    `${percentile(values, 50).toFixed(2)} / ${percentile(values, 99).toFixed(2)} / ${Math.max(...values).toFixed(2)}`;
  line(`commande du propriétaire sans envoi (p50 / p99 / max ms, ${quiet.length} appels)`, figures(quiet));
  line(`  sous 4 envois de 4 Mio (p50 / p99 / max ms, ${loaded.length} appels)`, figures(loaded));
  line('  envois de 4 Mio traités pendant ce temps (statuts)', counts(floodStatuses));

  // 4. A legitimate device while one address holds many slow connections (one head byte each, then
  // nothing): the share of its requests answered within 2 s.
  const slow = [];
  let slowOpen = 0;
  const slowErrors = [];
  for (let i = 0; i < slowCount; i += 1) {
    const socket = net.connect({ host: '127.0.0.1', port, localAddress: '127.0.3.1' });
    socket.on('error', (error) => slowErrors.push(error.code));
    socket.on('connect', () => {
      slowOpen += 1;
      socket.write('G');
    });
    socket.on('close', () => {
      slowOpen -= 1;
    });
    slow.push(socket);
  }
  await sleep(2000);
  const slowHeld = slowOpen;
  let served = 0;
  const servedTimes = [];
  const failures = [];
  for (let i = 0; i < 100; i += 1) {
    const answer = await request('GET /api/wifi/info HTTP/1.1\r\nConnection: close\r\n\r\n', {
      port,
      timeoutMs: 2000,
    });
    if (answer.ok && answer.status === 200) {
      served += 1;
      servedTimes.push(answer.ms);
    } else failures.push(answer.error ?? answer.status);
  }
  slow.forEach((socket) => socket.destroy());
  line(
    `appareil légitime, ${slowCount} connexions lentes d'une adresse (servies)`,
    `${served} %${servedTimes.length ? `  (p50 ${percentile(servedTimes, 50).toFixed(1)} ms)` : ''}  (${slowHeld} encore ouvertes au bout de 2 s)`,
  );
  if (failures.length) line('  requêtes légitimes sans réponse (causes)', counts(failures));
  if (slowErrors.length) line('  connexions lentes en erreur (causes)', counts(slowErrors));
  await sleep(1000);

  // 5. Keep-alive: up to 1,000 polls of /api/wifi/info on one connection (a connection serves at
  // most that many), against a new connection for each.
  const kept = 1000;
  const keepAlive = await new Promise((resolve) => {
    let answered = 0;
    const t = process.hrtime.bigint();
    const rate = () => answered / (Number(process.hrtime.bigint() - t) / 1e9);
    const socket = net.connect({ host: '127.0.0.1', port }, () => {
      let buffer = '';
      socket.write('GET /api/wifi/info HTTP/1.1\r\n\r\n');
      socket.on('data', (chunk) => {
        buffer += chunk;
        for (;;) {
          const headEnd = buffer.indexOf('\r\n\r\n');
          if (headEnd < 0) return;
          const length = Number(/content-length: *(\d+)/i.exec(buffer.slice(0, headEnd))?.[1] ?? 0);
          if (buffer.length < headEnd + 4 + length) return;
          buffer = buffer.slice(headEnd + 4 + length);
          answered += 1;
          if (answered === kept) {
            socket.destroy();
            resolve({ answered, rate: rate() });
            return;
          }
          socket.write('GET /api/wifi/info HTTP/1.1\r\n\r\n');
        }
      });
    });
    socket.on('error', () => {});
    // A server without keep-alive closes after the first answer.
    socket.on('close', () => resolve({ answered, rate: rate() }));
  });
  const t = process.hrtime.bigint();
  for (let i = 0; i < 500; i += 1)
    await request('GET /api/wifi/info HTTP/1.1\r\nConnection: close\r\n\r\n', { port });
  const closing = 500 / (Number(process.hrtime.bigint() - t) / 1e9);
  line(
    'info en série : connexion gardée / nouvelle connexion (req/s)',
    keepAlive.answered === kept
      ? `${keepAlive.rate.toFixed(0)} / ${closing.toFixed(0)}`
      : `connexion fermée après ${keepAlive.answered} réponse(s) / ${closing.toFixed(0)}`,
  );

  // 6. A login with no change pending, then with many (a login appends to the journal instead of
  // rewriting the queue). Eight writers, each from its own address, fill the queue; a change the
  // server refuses (queue full, connection refused) is counted, not retried.
  const loginTimesOf = async () => {
    const times = [];
    const statuses = [];
    for (let i = 0; i < 20; i += 1) {
      const answer = await request(post('/api/wifi/login', loginBody), { port, timeoutMs: 60000 });
      times.push(answer.ms);
      statuses.push(answer.ok ? answer.status : 0);
    }
    return {
      first: times[0],
      p50: percentile(times, 50),
      p99: percentile(times, 99),
      statuses: counts(statuses),
    };
  };
  const emptyLogin = await loginTimesOf();
  let sent = 0;
  const mutateStatuses = [];
  const fillStarted = Date.now();
  const worker = async (index) => {
    while (sent < pendingTarget) {
      sent += 1;
      const body = JSON.stringify({
        type: 'upsert',
        table: 'budget_bac',
        op_uuid: randomUUID(),
        record: { id: randomUUID(), designation: 'Banc', montant_mvt: sent },
      });
      const answer = await request(post('/api/wifi/mutate', body, auth), {
        port,
        localAddress: `127.0.4.${index + 1}`,
        timeoutMs: 60000,
      });
      mutateStatuses.push(answer.ok ? answer.status : 0);
    }
  };
  await Promise.all(Array.from({ length: 8 }, (_, index) => worker(index)));
  const accepted = mutateStatuses.filter((status) => status === 200).length;
  // The owner's host commands meanwhile: a login that rewrites the state file under the lock would
  // show here.
  let ownerSampling = true;
  const ownerDuringLogins = [];
  const ownerSampler = (async () => {
    while (ownerSampling) {
      const t = process.hrtime.bigint();
      await harness.call('etat_serveur_wifi');
      ownerDuringLogins.push(Number(process.hrtime.bigint() - t) / 1e6);
    }
  })();
  const fullLogin = await loginTimesOf();
  ownerSampling = false;
  await ownerSampler;
  line(
    `connexion sans modification en attente (ms 1re / p50 / p99)`,
    `${emptyLogin.first.toFixed(1)} / ${emptyLogin.p50.toFixed(1)} / ${emptyLogin.p99.toFixed(1)}  (${emptyLogin.statuses})`,
  );
  line(
    `connexion avec ${accepted} modifications en attente (ms 1re / p50 / p99)`,
    `${fullLogin.first.toFixed(1)} / ${fullLogin.p50.toFixed(1)} / ${fullLogin.p99.toFixed(1)}  (${fullLogin.statuses})`,
  );
  line(
    `  commande du propriétaire pendant ces connexions (p50 / p99 / max ms, ${ownerDuringLogins.length} appels)`,
    figures(ownerDuringLogins),
  );
  line(
    `  ${pendingTarget} modifications envoyées en ${((Date.now() - fillStarted) / 1000).toFixed(0)} s (statuts)`,
    counts(mutateStatuses),
  );
} finally {
  harness.child.stdin.end();
  await new Promise((resolve) => harness.child.on('exit', resolve));
  rmSync(data, { recursive: true, force: true });
}
