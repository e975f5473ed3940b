// Serves a folder on 127.0.0.1 for the browser build: node serve.js DIR PORT.
// Only files inside DIR are served, with the types a browser needs
// (application/wasm for the module).
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json", ".ico": "image/x-icon",
};

// Starts serving; port 0 picks a free one.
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
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
  if (!file.startsWith(root + path.sep)) {
    res.writeHead(403).end();
    return;
  }
  fs.readFile(file, (error, body) => {
    if (error) {
      res.writeHead(404, {"Content-Type": "text/plain"}).end("not found\n");
      return;
    }
    res.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream",
                        "Cache-Control": "no-cache"});
    res.end(body);
  });
});
  server.listen(port, "127.0.0.1");
  return server;
}

module.exports = start;
if (require.main === module) {
  const server = start(process.argv[2] || ".", Number(process.argv[3] || 8080));
  server.on("listening", () => console.log(`serving at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`));
}
