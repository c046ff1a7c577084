// A proxy in front of a web server that counts what goes over the wire to the browser: for
// each answer, the path asked for, its status and encoding, and the bytes of its headers and
// of its body as sent (compressed, when the server compressed it). The server can be any that
// frames its answers by Content-Length, as a static file server does: the test servers and
// Python's. Requests are taken to carry no body, as a page's GETs do.
import { connect, createServer } from "node:net";

const kHeadEnd = Buffer.from("\r\n\r\n");

// Reads one connection's answers as they arrive, each handed to `answered` with the path of
// the request it answers (HTTP/1.1 answers a connection's requests in their order).
function answerReader(paths, answered) {
  let pending = Buffer.alloc(0);
  let body = null; // the answer whose body is being read, and the bytes of it still to come
  return (chunk) => {
    pending = Buffer.concat([pending, chunk]);
    for (;;) {
      if (body) {
        const taken = Math.min(body.left, pending.length);
        body.left -= taken;
        pending = pending.subarray(taken);
        if (body.left > 0) return;
        answered(body.answer);
        body = null;
      }
      const end = pending.indexOf(kHeadEnd);
      if (end < 0) return;
      const head = pending.subarray(0, end).toString("latin1");
      pending = pending.subarray(end + kHeadEnd.length);
      const [statusLine, ...lines] = head.split("\r\n");
      const header = (name) => lines.find((line) => line.toLowerCase().startsWith(`${name}:`))?.split(":")[1].trim();
      const status = Number(statusLine.split(" ")[1]);
      const length = status === 304 || status === 204 ? 0 : Number(header("content-length") ?? 0);
      body = {
        left: length,
        answer: { path: paths.shift() ?? "?", status, encoding: header("content-encoding") ?? "identity",
                  headerBytes: end + kHeadEnd.length, bodyBytes: length },
      };
    }
  };
}

// Counts what `target` (a URL's origin, "http://127.0.0.1:PORT/") sends; `answers` lists each
// answer as it is complete.
export async function countTheWire(target) {
  const { hostname, port } = new URL(target);
  const answers = [];
  const sockets = new Set();
  const proxy = createServer((browserSide) => {
    const serverSide = connect(Number(port), hostname);
    sockets.add(browserSide).add(serverSide);
    const paths = [];
    browserSide.on("data", (chunk) => {
      for (const [, path] of chunk.toString("latin1").matchAll(/^[A-Z]+ (\S+) HTTP\/1\.[01]\r$/gm)) paths.push(path);
    });
    serverSide.on("data", answerReader(paths, (answer) => answers.push(answer)));
    browserSide.pipe(serverSide).pipe(browserSide);
    for (const side of [browserSide, serverSide]) {
      side.on("error", () => { browserSide.destroy(); serverSide.destroy(); });
      side.on("close", () => { sockets.delete(side); browserSide.destroy(); serverSide.destroy(); });
    }
  });
  await new Promise((resolve) => proxy.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${proxy.address().port}/`,
    answers,
    close: () => new Promise((resolve) => {
      for (const socket of sockets) socket.destroy();
      proxy.close(resolve);
    }),
  };
}
