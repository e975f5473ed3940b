// Serves a folder on 127.0.0.1 for the browser build: node serve.js DIR PORT.
// Only files inside DIR are served, with the types a browser needs
// (application/wasm for the module). A file with a content hash in its name
// (wordgame.0123456789.wasm) is sent as kept for good; every other file
// (the page, its manifest, the service worker) is to be asked for again,
// and each answer carries an ETag and Last-Modified, so that asking again
// costs a "304 Not Modified". Where the browser takes them, the .br or .gz
// copy beside a file is sent in its place.
"use strict";
const crypto = require("crypto");
const http = require("http");
const fs = require("fs");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json", ".ico": "image/x-icon",
  ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8",
};
const kHashedName = /\.[0-9a-f]{10}\.[a-z]+$/;

// The encodings a request takes, by its Accept-Encoding ("br;q=0" refuses).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

// An ETag from the bytes sent, remembered while the file is unchanged.
const tags = new Map();
function etag(file, stat) {
  const key = `${file}|${stat.size}|${stat.mtimeMs}`;
  if (!tags.has(key)) tags.set(key, `"${crypto.createHash("sha1").update(fs.readFileSync(file)).digest("base64url").slice(0, 22)}"`);
  return tags.get(key);
}

// Starts serving; port 0 picks a free one. server.sent lists the answers
// (address, status, bytes of body) for the tests.
function start(dir, port) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (req.method !== "GET" && req.method !== "HEAD") {
      res.writeHead(405, {Allow: "GET, HEAD"}).end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = fs.statSync(file);
      if (!stat.isFile()) throw new Error("not a file");
    } catch (e) {
      res.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
      server.sent.push({url: req.url, status: 404, bytes: 0});
      return;
    }
    let sent = file;
    let encoding = null;
    const takes = accepted(req.headers["accept-encoding"]);
    for (const [enc, ext] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (takes.has(enc) && fs.existsSync(file + ext)) {
        sent = file + ext;
        encoding = enc;
        break;
      }
    }
    const sentStat = sent === file ? stat : fs.statSync(sent);
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": kHashedName.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
      "ETag": etag(sent, sentStat),
      "Last-Modified": stat.mtime.toUTCString(),
      "Vary": "Accept-Encoding",
    };
    if (encoding) headers["Content-Encoding"] = encoding;
    const match = req.headers["if-none-match"];
    const since = req.headers["if-modified-since"];
    const fresh = match ? match.split(",").some((t) => t.trim().replace(/^W\//, "") === headers.ETag)
                        : since && Date.parse(since) >= Math.floor(stat.mtimeMs / 1000) * 1000;
    if (fresh) {
      res.writeHead(304, headers).end();
      server.sent.push({url: req.url, status: 304, bytes: 0});
      return;
    }
    headers["Content-Length"] = sentStat.size;
    res.writeHead(200, headers);
    if (req.method === "HEAD") {
      res.end();
      return;
    }
    fs.createReadStream(sent).pipe(res);
    server.sent.push({url: req.url, status: 200, bytes: sentStat.size, encoding});
  });
  server.sent = [];
  server.listen(port, "127.0.0.1");
  return server;
}

module.exports = start;
if (require.main === module) {
  const server = start(process.argv[2] || ".", Number(process.argv[3] || 8080));
  server.on("listening", () => console.log(`serving at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`));
}
