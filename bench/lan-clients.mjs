// Hostile and busy clients of the LAN server benchmark (bench/lan.sh), on 127.0.0.1 only.
//
//   node bench/lan-clients.mjs slow PORT COUNT       holds COUNT connections, each sending one byte
//                                                    of a head every second and reopened when the
//                                                    server cuts it; prints "pret" once all are
//                                                    open, stops at end of input
//   node bench/lan-clients.mjs stall PORT COUNT      holds COUNT uploads stalled one byte short of
//                                                    4 MiB; prints "pret", stops at end of input
//   node bench/lan-clients.mjs mutate PORT TOKEN COUNT CONCURRENCY
//                                                    posts COUNT changes, prints "changes/s"
import { randomUUID } from 'node:crypto';
import net from 'node:net';

const [command, portText, ...args] = process.argv.slice(2);
const port = Number(portText);

function open() {
  return new Promise((resolve, reject) => {
    const socket = net.connect({ host: '127.0.0.1', port }, () => resolve(socket));
    socket.on('error', reject);
  });
}

async function openMany(count, prepare) {
  const sockets = [];
  for (let i = 0; i < count; i += 1) {
    const socket = await open();
    // A server closing the connection is what the benchmark watches for, not an error here.
    socket.on('error', () => {});
    prepare(socket);
    sockets.push(socket);
  }
  return sockets;
}

function untilEndOfInput(sockets, timers, current = () => sockets) {
  process.stdout.write('pret\n');
  process.stdin.resume();
  process.stdin.on('end', () => {
    timers.forEach(clearInterval);
    for (const socket of current()) socket.destroy();
    process.exit(0);
  });
}

async function slow(count) {
  const head = 'GET /api/wifi/info HTTP/1.1\r\nX-Lent: ' + 'a'.repeat(10000);
  const sockets = new Set();
  let stopping = false;
  async function hold() {
    const socket = await open();
    socket.on('error', () => {});
    socket.sent = 0;
    sockets.add(socket);
    socket.on('close', () => {
      sockets.delete(socket);
      if (!stopping) hold().catch(() => {});
    });
  }
  for (let i = 0; i < count; i += 1) await hold();
  const timer = setInterval(() => {
    for (const socket of sockets) {
      socket.write(head[socket.sent % head.length]);
      socket.sent += 1;
    }
  }, 1000);
  process.stdin.on('end', () => {
    stopping = true;
  });
  untilEndOfInput([], [timer], () => sockets);
}

async function stall(count) {
  const length = 4 * 1024 * 1024;
  const body = Buffer.alloc(length - 1, 0x20);
  const sockets = await openMany(count, (socket) => {
    socket.write(`POST /api/wifi/mutate HTTP/1.1\r\nContent-Length: ${length}\r\n\r\n`);
    socket.write(body);
  });
  untilEndOfInput(sockets, []);
}

function post(token, body) {
  return new Promise((resolve) => {
    const socket = net.connect({ host: '127.0.0.1', port }, () => {
      socket.end(
        `POST /api/wifi/mutate HTTP/1.1\r\nAuthorization: Bearer ${token}\r\n` +
          `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`,
      );
    });
    let answer = '';
    socket.on('data', (chunk) => (answer += chunk));
    socket.on('close', () => resolve(answer.startsWith('HTTP/1.1 200')));
    socket.on('error', () => resolve(false));
  });
}

async function mutate(token, count, concurrency) {
  let next = 0;
  let failed = 0;
  const started = process.hrtime.bigint();
  async function worker() {
    while (next < count) {
      next += 1;
      const body = JSON.stringify({
        type: 'upsert',
        table: 'budget_bac',
        op_uuid: randomUUID(),
        record: { id: randomUUID(), libelle: 'Banc', montant: next },
      });
      if (!(await post(token, body))) failed += 1;
    }
  }
  await Promise.all(Array.from({ length: concurrency }, worker));
  const seconds = Number(process.hrtime.bigint() - started) / 1e9;
  process.stdout.write(`${(count / seconds).toFixed(0)} ${failed}\n`);
}

switch (command) {
  case 'slow':
    await slow(Number(args[0]));
    break;
  case 'stall':
    await stall(Number(args[0]));
    break;
  case 'mutate':
    await mutate(args[0], Number(args[1]), Number(args[2]));
    break;
  default:
    throw new Error(`Commande inconnue : ${command}`);
}
