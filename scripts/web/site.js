// Puts the browser build's site together:
//   node site.js SITE PROGRAM_DIR PAGE_DIR ICONS_DIR [STAMP]
// PROGRAM_DIR holds Emscripten's wordgame.js, .wasm and .data and the tables
// the page downloads after its start (words.txt, meanings.txt); PAGE_DIR the
// page's templates (index.html, manifest.webmanifest, sw.js); ICONS_DIR the
// icons drawn by the game. Every file the page loads gets its content's hash
// in its name (wordgame.<hash>.wasm), so a server may let browsers keep it
// for good; the page, its manifest and the service worker keep their names
// and are asked for again. In the templates {{name}} becomes the hashed
// name, {{version}} the site's version (a hash of all of it, with STAMP if
// given) and {{files}} the list the service worker keeps. Each file that
// compresses gets a .gz and a .br copy beside it for servers that send
// those; the .gz by zopfli where it is installed (the same gzip format, a
// twentieth smaller than zlib's best). Where they are installed, terser
// shortens the program's JavaScript (local and top-level names, all but
// Module, which the page shares with it), and pngquant (a palette of at most
// 256 colours, no visible change for the flat icons) and zopflipng make the
// icons smaller. SITE is emptied first. What those tools made is kept by
// the bytes they were given, in site-cache/ beside PROGRAM_DIR, so a site
// made again from the same program (a new stamp, an edited page) takes a
// second instead of half a minute.
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const [site, programDir, pageDir, iconsDir, stamp = ""] = process.argv.slice(2);
if (!iconsDir) {
  console.error("usage: node site.js SITE PROGRAM_DIR PAGE_DIR ICONS_DIR [STAMP]");
  process.exit(64);
}

const {execFileSync, spawnSync} = require("child_process");

const cacheDir = path.join(programDir, "..", "site-cache");
const installed = {};
function have(tool) {
  if (!(tool in installed)) installed[tool] = !spawnSync(tool, ["--help"], {stdio: "ignore"}).error;
  return installed[tool];
}
// What `make` gives for `input`, from the cache when a step of the same name
// (with the tools it uses, installed or not) was given the same bytes.
async function cached(step, tools, input, make) {
  const key = crypto.createHash("sha256").update([step, ...tools.map((t) => `${t}=${have(t)}`)].join(" "))
    .update("\0").update(input).digest("hex");
  const file = path.join(cacheDir, key);
  try {
    return fs.readFileSync(file);
  } catch (e) {
    if (e.code !== "ENOENT") throw e;
  }
  const out = Buffer.from(await make());
  fs.mkdirSync(cacheDir, {recursive: true});
  fs.writeFileSync(`${file}.${process.pid}`, out);
  fs.renameSync(`${file}.${process.pid}`, file);
  return out;
}

function gzip(file, data) {
  try {
    return execFileSync("zopfli", ["--i5", "-c", file], {maxBuffer: 1 << 30, stdio: ["ignore", "pipe", "ignore"]});
  } catch (e) {
    if (e.code !== "ENOENT") throw e;
    return zlib.gzipSync(data, {level: 9, memLevel: 9});
  }
}

// Debian's node-terser, when installed.
function minified(code) {
  let terser;
  try {
    terser = require("/usr/share/nodejs/terser/dist/bundle.min.cjs");
  } catch (e) {
    return Promise.resolve(code);
  }
  return terser.minify(code.toString(), {compress: {passes: 2}, mangle: {reserved: ["Module"]}, toplevel: true})
    .then((r) => Buffer.from(r.code));
}

// The tool's output, or `file` as it is when the tool is not installed.
function reencoded(file, tool, args) {
  const out = path.join(require("os").tmpdir(), `site-${process.pid}-${tool}-${path.basename(file)}`);
  try {
    execFileSync(tool, args(out), {stdio: "ignore"});
    return out;
  } catch (e) {
    if (e.code !== "ENOENT") throw e;
    return file;
  }
}

function smallerPng(file) {
  const quantized = reencoded(file, "pngquant", (out) => ["--quality=90-100", "--speed", "1", "--strip", "-f", "-o", out, file]);
  const zopfli = reencoded(quantized, "zopflipng", (out) => ["-y", quantized, out]);
  const data = fs.readFileSync(zopfli);
  for (const f of new Set([quantized, zopfli])) if (f !== file) fs.rmSync(f);
  return data;
}

const hash = (data) => crypto.createHash("sha256").update(data).digest("hex").slice(0, 10);
const hashed = {};  // plain name -> hashed name
const bodies = {};  // name in the site -> contents
function addHashed(plain, data) {
  const ext = path.extname(plain);
  const name = `${path.basename(plain, ext)}.${hash(data)}${ext}`;
  hashed[plain] = name;
  bodies[name] = data;
}
async function main() {
  for (const name of ["wordgame.js", "wordgame.wasm", "wordgame.data", "words.txt", "meanings.txt"]) {
    const data = fs.readFileSync(path.join(programDir, name));
    addHashed(name, name.endsWith(".js") ? await cached("terser", ["terser"], data, () => minified(data)) : data);
  }
  for (const [plain, file] of [["icon-192.png", "wordgame-192.png"], ["icon-512.png", "wordgame-512.png"],
                               ["icon-maskable-192.png", "wordgame-maskable-192.png"]]) {
    const icon = path.join(iconsDir, file);
    addHashed(plain, await cached("png", ["pngquant", "zopflipng"], fs.readFileSync(icon), () => smallerPng(icon)));
  }

  const templates = ["index.html", "manifest.webmanifest", "sw.js"];
  const sources = Object.fromEntries(templates.map((t) => [t, fs.readFileSync(path.join(pageDir, t), "utf8")]));
  const version = hash(Object.values(hashed).sort().join("\n") + "\n" + templates.map((t) => sources[t]).join("\n") + stamp);
  const kept = ["./", "manifest.webmanifest", ...Object.values(hashed).sort()];
  for (const t of templates) {
    const text = sources[t].replace(/\{\{([^{}]+)\}\}/g, (all, key) => {
      if (key === "version") return version;
      if (key === "files") return JSON.stringify(kept);
      if (!(key in hashed)) throw new Error(`${t}: no file ${key} for ${all}`);
      return hashed[key];
    });
    bodies[t] = Buffer.from(text);
  }

  fs.rmSync(site, {recursive: true, force: true});
  fs.mkdirSync(site, {recursive: true});
  const sizes = [];
  for (const [name, data] of Object.entries(bodies)) {
    const file = path.join(site, name);
    fs.writeFileSync(file, data);
    const row = {name, raw: data.length, gzip: data.length, brotli: data.length};
    if (!name.endsWith(".png")) {
      const gz = await cached("gzip", ["zopfli"], data, () => gzip(file, data));
      const generic = /\.(wasm|data)$/.test(name);
      const br = await cached(`brotli ${generic ? "generic" : "text"}`, [], data, () => zlib.brotliCompressSync(data, {
        params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
                 [zlib.constants.BROTLI_PARAM_MODE]: generic ? zlib.constants.BROTLI_MODE_GENERIC
                                                             : zlib.constants.BROTLI_MODE_TEXT}}));
      if (gz.length < data.length) fs.writeFileSync(path.join(site, name + ".gz"), gz), row.gzip = gz.length;
      if (br.length < data.length) fs.writeFileSync(path.join(site, name + ".br"), br), row.brotli = br.length;
    }
    sizes.push(row);
  }
  const total = sizes.reduce((t, r) => ({raw: t.raw + r.raw, gzip: t.gzip + r.gzip, brotli: t.brotli + r.brotli}),
                             {raw: 0, gzip: 0, brotli: 0});
  fs.writeFileSync(path.join(site, "..", "site-sizes.json"), JSON.stringify({version, files: sizes, total}, null, 2) + "\n");
  console.log(`site.js: version ${version}, ${sizes.length} files, ${total.raw} bytes, ${total.gzip} gzip, ${total.brotli} brotli`);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
