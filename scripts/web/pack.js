// Packs a folder's files into one file for the browser build:
//   node pack.js OUT DIR [--without NAME]... [--with NAME=FILE]...
// Each file becomes an entry: a line "<name> <length in bytes>" (the name
// relative to DIR, with "/") and then the file's bytes as they are. The
// game reads it through ResourceStore::OpenPack; names are sorted, so the
// same files give the same pack. A name given with --without is left out
// (a name ending in "/" leaves out the folder), and --with adds FILE under
// NAME.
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

const [out, dir, ...rest] = process.argv.slice(2);
if (!out || !dir) {
  console.error("usage: node pack.js OUT DIR [--without NAME]... [--with NAME=FILE]...");
  process.exit(64);
}
const option = (flag) => rest.filter((a, i) => rest[i - 1] === flag);
const without = option("--without");
const added = Object.fromEntries(option("--with").map((w) => [w.slice(0, w.indexOf("=")), w.slice(w.indexOf("=") + 1)]));
const left = (name) => without.some((w) => name === w || (w.endsWith("/") && name.startsWith(w)));
const parts = [];
const names = [...files(dir).filter((n) => !left(n)), ...Object.keys(added)].sort();
for (const name of names) {
  if (/[\s]/.test(name)) {
    console.error(`pack.js: ${name}: a name with white space cannot be packed`);
    process.exit(1);
  }
  const body = fs.readFileSync(added[name] || path.join(dir, name));
  parts.push(Buffer.from(`${name} ${body.length}\n`), body);
}
fs.mkdirSync(path.dirname(out), {recursive: true});
fs.writeFileSync(out, Buffer.concat(parts));
