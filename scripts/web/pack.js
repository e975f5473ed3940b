// Packs a folder's files into one file for the browser build:
//   node pack.js OUT DIR
// Each file becomes an entry: a line "<name> <length in bytes>" (the name
// relative to DIR, with "/") and then the file's bytes as they are. The
// game reads it through ResourceStore::OpenPack; names are sorted, so the
// same files give the same pack.
"use strict";
const fs = require("fs");
const path = require("path");

function files(dir, prefix = "") {
  const out = [];
  for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
    const name = prefix + entry.name;
    if (entry.isDirectory()) out.push(...files(path.join(dir, entry.name), name + "/"));
    else if (entry.isFile()) out.push(name);
  }
  return out;
}

const [out, dir] = process.argv.slice(2);
if (!out || !dir) {
  console.error("usage: node pack.js OUT DIR");
  process.exit(64);
}
const parts = [];
for (const name of files(dir).sort()) {
  if (/[\s]/.test(name)) {
    console.error(`pack.js: ${name}: a name with white space cannot be packed`);
    process.exit(1);
  }
  const body = fs.readFileSync(path.join(dir, name));
  parts.push(Buffer.from(`${name} ${body.length}\n`), body);
}
fs.mkdirSync(path.dirname(out), {recursive: true});
fs.writeFileSync(out, Buffer.concat(parts));
