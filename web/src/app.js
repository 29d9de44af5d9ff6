// The page: inputs, results and downloads. Every check, number and file
// comes from QUARN's core through the worker; this script only places them.
import { Quarn } from "./api.js";

// Many chemicals are shared among as many workers as the machine has cores
// (at most 8); `?workers=N` in the address sets how many.
const quarn = new Quarn("worker.js",
  new URLSearchParams(location.search).get("workers") ?? navigator.hardwareConcurrency ?? 1);
// The shipped chemicals are fetched while the worker starts.
const shippedText = fetch("chemicals.csv").then((r) => r.text());
// The shipped environment preset, beside QUARN Standard.
const presetText = fetch("environment-eu-regional.csv").then((r) => r.text());
const $ = (id) => document.getElementById(id);
const COMPARTMENTS = ["Air", "Water", "Soil", "Sediment"];
const HEADERS = {
  single: ["Value"],
  compartment: COMPARTMENTS,
  phase: [...COMPARTMENTS, "Suspended Particles", "Fish"],
  transfer: COMPARTMENTS.map((c) => `to ${c}`),
  subcompartment: ["Gas", "Liquid", "Solids", "Biota"],
};
const KIND_TITLES = {
  single: "single values",
  compartment: "per compartment",
  phase: "per phase",
  process: "per transfer process",
  transfer: "from one compartment to another",
  subcompartment: "per sub-compartment",
};
const LEVELS = [
  ["levelI", "LevelIResult", "Level I"],
  ["levelII", "LevelIIResult", "Level II"],
  ["levelIII", "LevelIIIResult", "Level III"],
];

let columns = [];
// The environment table from core (names, units, groups, descriptions), the
// environments offered ({name, csv, values, halfLifeRule}), and whether the
// editor's values differ from the chosen one.
let envTable = null;
const environments = [];
let envEdited = false;
let shipped = [];
let last = null;

function make(tag, attrs = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs)) {
    if (k === "text") e.textContent = v;
    else e.setAttribute(k, v);
  }
  for (const c of children) e.append(c);
  return e;
}

function svgMake(tag, attrs = {}, text) {
  const e = document.createElementNS("http://www.w3.org/2000/svg", tag);
  for (const [k, v] of Object.entries(attrs)) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = text;
  return e;
}

// data: the bytes or text, or a list of their pieces.
function download(name, data, type) {
  const url = URL.createObjectURL(new Blob(Array.isArray(data) ? data : [data], { type }));
  const a = make("a", { href: url, download: name });
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

function cells() {
  return columns.map((_, i) => $(`chem-${i}`).value);
}

function envValues() {
  return envTable.parameters.map((_, i) => $(`env-${i}`).value);
}

function fillEnvironment(env) {
  envTable.parameters.forEach((_, i) => { $(`env-${i}`).value = env.values[i]; });
  $("env-rule").value = env.halfLifeRule;
  envEdited = false;
  $("environment-status").textContent = "";
  $("environment-notes").textContent = env.notes ?? "";
}

// The environment to compute in: the chosen one as it is (none: QUARN
// Standard; a preset: its file), or the editor's values.
function environmentOption() {
  const env = environments[Number($("environment").value)];
  if (envEdited) return { name: `${env.name} (edited)`, values: envValues(), halfLifeRule: $("env-rule").value };
  return env.csv === null ? undefined : { csv: env.csv };
}

function options() {
  return {
    environment: environmentOption(),
    emissions: COMPARTMENTS.map((_, i) => $(`emis-${i}`).value),
    simId: $("simId").value,
    comments: $("comments").value,
  };
}

function fillChemical(row) {
  columns.forEach((_, i) => { $(`chem-${i}`).value = row[i] ?? ""; });
}

function showProblem(box, result) {
  for (const e of document.querySelectorAll("[aria-invalid=true]")) e.removeAttribute("aria-invalid");
  box.textContent = result.message;
  let input = null;
  const c = columns.findIndex((name) => name.toLowerCase() === String(result.field).toLowerCase());
  const e = envTable.parameters.findIndex((p) => p.name === result.field);
  if (c >= 0) input = $(`chem-${c}`);
  else if (result.field === "Emissions") input = $("emis-0");
  else if (e >= 0 || result.field === envTable.ruleField) {
    $("environment-editor").open = true;
    input = e >= 0 ? $(`env-${e}`) : $("env-rule");
  } else if (result.field === "Environment") input = $("environment");
  if (input) {
    input.setAttribute("aria-invalid", "true");
    input.setAttribute("aria-describedby", box.id);
    input.focus();
  }
}

function levelTables(result) {
  const out = $("levels");
  out.replaceChildren();
  for (const [key, record, title] of LEVELS) {
    out.append(make("h4", { text: title }));
    const groups = new Map();
    for (const row of result[key]) {
      if (!groups.has(row.kind)) groups.set(row.kind, []);
      groups.get(row.kind).push(row);
    }
    for (const [kind, rows] of groups) {
      const width = Math.max(...rows.map((r) => r.shown.length));
      const headers = kind === "process" ? result.processNames : HEADERS[kind] ?? Array.from({ length: width }, (_, i) => String(i + 1));
      const table = make("table", { "data-level": record });
      table.append(make("caption", { text: `${title}: ${KIND_TITLES[kind]}` }));
      const head = make("tr", {}, make("th", { scope: "col", text: "Quantity" }));
      for (const h of headers) head.append(make("th", { scope: "col", text: h }));
      table.append(make("thead", {}, head));
      const body = make("tbody");
      for (const row of rows) {
        let label = row.label;
        const m = /^(.*)\[(\d)\]$/.exec(row.name);
        if (m) label = kind === "transfer" ? `${row.label}, from ${COMPARTMENTS[m[2]]}` : `${row.label}, ${COMPARTMENTS[m[2]]}`;
        const tr = make("tr", {}, make("th", { scope: "row", text: label }));
        row.shown.forEach((text, j) => tr.append(make("td", { "data-key": `${record}.${row.name}.${j}`, text })));
        body.append(tr);
      }
      table.append(body);
      out.append(make("div", { class: "tablewrap" }, table));
    }
  }
}

function rowOf(result, key, name) {
  return result[key].find((r) => r.name === name);
}

// The Level III flow picture: the four compartments, what each holds, and
// the flows into, out of and between them.
function flowPicture(result) {
  const amount = rowOf(result, "levelIII", "AmountKg");
  const percent = rowOf(result, "levelIII", "Percent");
  const react = rowOf(result, "levelIII", "ReactRateKg");
  const adv = rowOf(result, "levelIII", "AdvRateKg");
  const trans = [0, 1, 2, 3].map((i) => rowOf(result, "levelIII", `TransRateKg[${i}]`));
  const emis = options().emissions;
  const box = { 0: [230, 20], 1: [430, 190], 2: [30, 190], 3: [430, 330] };
  const svg = svgMake("svg", { viewBox: "0 0 640 440", width: "640", role: "img", "aria-labelledby": "flow-title flow-desc" });
  const words = COMPARTMENTS.map((c, i) => `${c}: ${amount.shown[i]} kg (${percent.shown[i]} %), reaction ${react.shown[i]} kg/h, advection ${adv.shown[i]} kg/h`);
  const pairs = [[0, 1], [1, 0], [0, 2], [2, 0], [2, 1], [1, 3], [3, 1]];
  const transferWords = pairs.map(([f, t]) => `${COMPARTMENTS[f]} to ${COMPARTMENTS[t]} ${trans[f].shown[t]} kg/h`);
  svg.append(svgMake("title", { id: "flow-title" }, "Level III flows"));
  svg.append(svgMake("desc", { id: "flow-desc" }, `${words.join("; ")}. Transfers: ${transferWords.join("; ")}.`));
  const defs = svgMake("defs");
  const marker = svgMake("marker", { id: "arrow", viewBox: "0 0 10 10", refX: "9", refY: "5", markerWidth: "6", markerHeight: "6", orient: "auto-start-reverse" });
  marker.append(svgMake("path", { d: "M0,0 L10,5 L0,10 z", fill: "#333" }));
  defs.append(marker);
  svg.append(defs);
  const W = 180, H = 90;
  const centre = (c) => [box[c][0] + W / 2, box[c][1] + H / 2];
  COMPARTMENTS.forEach((name, c) => {
    const [x, y] = box[c];
    svg.append(svgMake("rect", { x, y, width: W, height: H, fill: ["#dfeefa", "#cfe3f7", "#eadfcf", "#d9cdb8"][c], stroke: "#333" }));
    svg.append(svgMake("text", { x: x + 8, y: y + 20, "font-weight": "bold", "font-size": "14" }, name));
    svg.append(svgMake("text", { x: x + 8, y: y + 40, "font-size": "12" }, `${amount.shown[c]} kg`));
    svg.append(svgMake("text", { x: x + 8, y: y + 56, "font-size": "12" }, `${percent.shown[c]} %`));
    svg.append(svgMake("text", { x: x + 8, y: y + 72, "font-size": "11" }, `E ${emis[c]} · R ${react.shown[c]} · A ${adv.shown[c]} kg/h`));
  });
  const line = (f, t, offset) => {
    const [x1, y1] = centre(f);
    const [x2, y2] = centre(t);
    const dx = x2 - x1, dy = y2 - y1, len = Math.hypot(dx, dy);
    const nx = -dy / len * offset, ny = dx / len * offset;
    const sx = x1 + dx * 0.32 + nx, sy = y1 + dy * 0.32 + ny, ex = x1 + dx * 0.68 + nx, ey = y1 + dy * 0.68 + ny;
    svg.append(svgMake("line", { x1: sx, y1: sy, x2: ex, y2: ey, stroke: "#333", "marker-end": "url(#arrow)" }));
    svg.append(svgMake("text", { x: (sx + ex) / 2 + nx * 0.8, y: (sy + ey) / 2 + ny * 0.8, "font-size": "11", "text-anchor": "middle" }, trans[f].shown[t]));
  };
  for (const [f, t] of pairs) line(f, t, 9);
  svg.append(svgMake("text", { x: 10, y: 430, "font-size": "11" }, "kg/h; E emission, R reaction, A advection"));
  $("flow").replaceChildren(svg);
}

function barChart(title, labels, values, shown) {
  const width = 300, rowH = 24, left = 140;
  const svg = svgMake("svg", { viewBox: `0 0 ${width + 60} ${labels.length * rowH + 10}`, width: `${width + 60}`, role: "img" });
  svg.setAttribute("aria-label", `${title}: ${labels.map((l, i) => `${l} ${shown[i]}`).join(", ")}`);
  labels.forEach((label, i) => {
    const y = 5 + i * rowH;
    const w = Math.max(0, Math.min(100, values[i])) / 100 * (width - left);
    svg.append(svgMake("text", { x: 0, y: y + 15, "font-size": "12" }, label));
    svg.append(svgMake("rect", { x: left, y: y + 3, width: w, height: rowH - 8, fill: "#2c7a7a" }));
    svg.append(svgMake("text", { x: left + w + 4, y: y + 15, "font-size": "12" }, shown[i]));
  });
  return make("figure", {}, make("figcaption", { text: title }), svg);
}

function distribution(result) {
  const out = $("distribution");
  out.replaceChildren();
  for (const [key, , title] of LEVELS) {
    const p = rowOf(result, key, "Percent");
    out.append(barChart(`Percent of the amount, ${title}`, COMPARTMENTS, p.values.slice(0, 4), p.shown.slice(0, 4)));
  }
}

// The reference chemicals screened in an environment, by the environment
// (they do not depend on the chemical or its emissions): asked of core once.
const referenceCache = new Map();
function referencesFor(environment) {
  const key = JSON.stringify(environment ?? null);
  if (!referenceCache.has(key)) {
    const asked = quarn.references(shipped, { environment, emissions: ["1000", "1000", "1000", "0"] });
    asked.catch(() => referenceCache.delete(key));
    referenceCache.set(key, asked);
  }
  return referenceCache.get(key);
}

function screening(result, environment) {
  const out = $("screening");
  out.replaceChildren();
  const s = result.screening;
  if (!s.ok) {
    out.append(make("p", { text: s.message }));
    return;
  }
  const table = make("table");
  table.append(make("caption", { text: "Persistence (d) and characteristic travel distance (km)" }));
  table.append(make("thead", {}, make("tr", {}, make("th", { scope: "col", text: "Quantity" }), make("th", { scope: "col", text: "Value" }))));
  const body = make("tbody");
  for (const f of s.fields) body.append(make("tr", {}, make("th", { scope: "row", text: f.label ?? f.name }), make("td", { "data-key": `Screening.${f.name}`, text: f.shown })));
  table.append(body);
  out.append(make("div", { class: "tablewrap" }, table));
  const plotBox = make("div", { id: "screening-plot" });
  const refBox = make("div", { id: "screening-references" });
  out.append(plotBox, refBox);
  referencesFor(environment).then((refs) => {
    if (last !== result) return;
    if (!refs.ok) {
      refBox.replaceChildren(make("p", { text: `The reference chemicals could not be computed: ${refs.message}` }));
      return;
    }
    referencePlot(plotBox, result, refs);
    referenceTable(refBox, refs);
  }, (e) => refBox.replaceChildren(make("p", { text: `The reference chemicals could not be computed: ${e.message}` })));
}

// The reference plot: overall persistence (d) against travel distance (km),
// both on log axes, the references in blue, the chemical in red, and dashed
// boundary lines at the first reference's values (PCB 28): above and right
// of both lies the POP-like quadrant.
function referencePlot(box, result, refs) {
  const s = result.screening;
  const pov = s.fields.find((f) => f.name === "Pov_d");
  const ctd = s.fields.find((f) => f.name === "CTD_km");
  const all = [...refs.points, { pov: pov.value, ctd: ctd.value }];
  const span = (values) => {
    const logs = values.filter((v) => v > 0).map(Math.log10);
    let lo = Math.floor(Math.min(...logs)), hi = Math.ceil(Math.max(...logs));
    if (!(lo < hi)) { lo = Math.floor(lo) - 1; hi = lo + 2; }
    return [Math.max(lo, refs.firstPower), Math.min(hi, refs.firstPower + refs.powers.length - 1)];
  };
  const [x0, x1] = span(all.map((p) => p.pov));
  const [y0, y1] = span(all.map((p) => p.ctd));
  const W = 460, H = 320, L = 64, R = 16, T = 12, B = 40;
  const sx = (v) => L + (Math.log10(v) - x0) / (x1 - x0) * (W - L - R);
  const sy = (v) => H - B - (Math.log10(v) - y0) / (y1 - y0) * (H - B - T);
  const inside = (p) => p.pov > 0 && p.ctd > 0;
  const words = [`Overall persistence Pov (d) against travel distance CTD (km), both on logarithmic scales. This chemical, ${result.name}: Pov ${pov.shown} d, CTD ${ctd.shown} km.`];
  const boundary = refs.points.find((p) => p.label === refs.boundary);
  if (boundary) words.push(`Dashed boundary lines at the values of ${boundary.label}: Pov ${boundary.povShown} d and CTD ${boundary.ctdShown} km; above and right of both is the POP-like quadrant.`);
  for (const p of refs.points) words.push(`${p.name}: Pov ${p.povShown} d, CTD ${p.ctdShown} km.`);
  const svg = svgMake("svg", { viewBox: `0 0 ${W} ${H}`, width: W, role: "img", "aria-label": words.join(" ") });
  svg.append(svgMake("rect", { x: L, y: T, width: W - L - R, height: H - B - T, fill: "none", stroke: "#333" }));
  const power = (e) => refs.powers[e - refs.firstPower];
  for (let e = x0; e <= x1; e++) svg.append(svgMake("text", { x: sx(10 ** e), y: H - B + 14, "font-size": "10", "text-anchor": "middle" }, power(e)));
  for (let e = y0; e <= y1; e++) svg.append(svgMake("text", { x: L - 4, y: sy(10 ** e) + 3, "font-size": "10", "text-anchor": "end" }, power(e)));
  svg.append(svgMake("text", { x: (L + W - R) / 2, y: H - 6, "font-size": "11", "text-anchor": "middle" }, "Pov (d)"));
  svg.append(svgMake("text", { x: 12, y: (T + H - B) / 2, "font-size": "11", transform: `rotate(-90 12 ${(T + H - B) / 2})`, "text-anchor": "middle" }, "CTD (km)"));
  if (boundary && inside(boundary)) {
    const bx = sx(boundary.pov), by = sy(boundary.ctd);
    svg.append(svgMake("line", { x1: bx, y1: T, x2: bx, y2: H - B, stroke: "#5a5a5a", "stroke-dasharray": "5 4" }));
    svg.append(svgMake("line", { x1: L, y1: by, x2: W - R, y2: by, stroke: "#5a5a5a", "stroke-dasharray": "5 4" }));
    svg.append(svgMake("text", { x: W - R - 6, y: T + 14, "font-size": "11", "text-anchor": "end", fill: "#962020" }, "POP-like"));
  }
  const itself = (p) => p.name.toLowerCase() === String(result.name).toLowerCase();
  // Labels are placed one by one where they stay inside the plot and clear
  // of the points and of the labels placed before (the chemical's own first).
  const taken = all.filter(inside).map((p) => ({ x: sx(p.pov) - 5, y: sy(p.ctd) - 5, w: 10, h: 10 }));
  if (boundary && inside(boundary)) taken.push({ x: W - R - 62, y: T + 2, w: 58, h: 14 });
  const overlaps = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  const place = (x, y, text, size, attrs) => {
    const w = text.length * size * 0.58, h = size + 2;
    const spots = [[8, -h - 2], [8, 2], [-8 - w, -h - 2], [-8 - w, 2], [-w / 2, -h - 8], [-w / 2, 8]];
    let best = null;
    for (const [dx, dy] of spots) {
      const b = { x: x + dx, y: y + dy, w, h };
      const fits = b.x >= L + 1 && b.x + b.w <= W - R - 1 && b.y >= T + 1 && b.y + b.h <= H - B - 1;
      if (fits && !taken.some((t) => overlaps(b, t))) { best = b; break; }
      if (!best && fits) best = b;
    }
    best = best ?? { x: x + 8, y: y - h - 2, w, h };
    taken.push(best);
    svg.append(svgMake("text", { x: best.x, y: best.y + size, "font-size": String(size), ...attrs }, text));
  };
  refs.points.forEach((p) => {
    if (inside(p)) svg.append(svgMake("circle", { cx: sx(p.pov), cy: sy(p.ctd), r: 4, fill: "#285a96" }));
  });
  if (inside({ pov: pov.value, ctd: ctd.value })) {
    svg.append(svgMake("circle", { cx: sx(pov.value), cy: sy(ctd.value), r: 6, fill: "#c81e1e" }));
    place(sx(pov.value), sy(ctd.value), result.name, 11, { "font-weight": "bold" });
  }
  for (const p of refs.points) {
    if (inside(p) && !itself(p)) place(sx(p.pov), sy(p.ctd), p.label, 10, { fill: "#285a96" });
  }
  box.replaceChildren(svg);
}

function referenceTable(box, refs) {
  const table = make("table");
  table.append(make("caption", { text: "Reference chemicals, computed in the same environment" }));
  const head = make("tr");
  for (const h of ["Chemical", "Pov (d)", "CTD (km)"]) head.append(make("th", { scope: "col", text: h }));
  table.append(make("thead", {}, head));
  const body = make("tbody");
  for (const p of refs.points) {
    body.append(make("tr", {}, make("th", { scope: "row", text: p.name }),
      make("td", { "data-key": `Reference.${p.name}.Pov_d`, text: p.povShown }),
      make("td", { "data-key": `Reference.${p.name}.CTD_km`, text: p.ctdShown })));
  }
  table.append(body);
  const parts = [make("div", { class: "tablewrap" }, table)];
  if (refs.missing.length > 0) parts.push(make("p", { text: `Not among the shipped chemicals: ${refs.missing.join(", ")}.` }));
  for (const why of refs.failed) parts.push(make("p", { text: `Not computed: ${why}` }));
  box.replaceChildren(...parts);
  document.body.dataset.references = String(Number(document.body.dataset.references || 0) + 1);
}

let plot = null;
const plotWidth = () => Math.min(720, $("timecourse").parentElement.clientWidth - 10);
window.addEventListener("resize", () => { if (plot) plot.setSize({ width: plotWidth(), height: 260 }); });
function timeCourse(result) {
  const t = result.timeCourse;
  const box = $("timecourse");
  if (plot) { plot.destroy(); plot = null; }
  box.replaceChildren();
  if (!t.ok) {
    $("timecourse-desc").textContent = t.message;
    return;
  }
  $("timecourse-desc").textContent = "Amount (kg) in air, water, soil, sediment and in total over two years (h): the emissions hold for the first year and then stop. The values are in the time course CSV.";
  const colours = ["#1f77b4", "#17becf", "#8c564b", "#7f7f7f", "#000000"];
  const width = plotWidth();
  plot = new uPlot({
    width, height: 260,
    scales: { x: { time: false } },
    axes: [{ label: "Time (h)" }, { label: "Amount (kg)", size: 70 }],
    series: [{ label: "Time (h)" }, ...t.parts.map((p, i) => ({ label: p.name, stroke: colours[i], width: 1.5 }))],
  }, [t.timesH, ...t.parts.map((p) => p.amountKg)], box);
}

function show(result, environment) {
  last = result;
  $("result-name").textContent = result.name;
  const env = result.environment;
  $("result-environment").textContent = `Environment: ${env.name}, ` + (env.temperature === ""
    ? "each chemical at its own data temperature."
    : `${env.temperature} °C, half-lives by the ${env.halfLifeRule} rule.`);
  $("results").hidden = false;
  flowPicture(result);
  distribution(result);
  screening(result, environment);
  timeCourse(result);
  levelTables(result);
  $("uncertainty").replaceChildren();
  $("unc-message").textContent = "";
}

async function compute(event) {
  event.preventDefault();
  const box = $("message");
  box.textContent = "";
  for (const e of document.querySelectorAll("[aria-invalid=true]")) e.removeAttribute("aria-invalid");
  const started = performance.now();
  try {
    const given = options();
    const input = cells();
    const result = await quarn.compute(input, given);
    if (!result.ok) {
      showProblem(box, result);
      return;
    }
    // What was computed, for the downloads made from it later.
    result.input = { cells: input, options: given };
    show(result, given.environment);
    document.body.dataset.computeMs = String(performance.now() - started);
    document.body.dataset.computed = String(Number(document.body.dataset.computed || 0) + 1);
  } catch (e) {
    box.textContent = e.message;
  }
}

let uncCall = null;
async function runUncertainty() {
  const box = $("unc-message");
  box.textContent = "";
  const samples = Number($("unc-samples").value);
  const seed = Number($("unc-seed").value);
  if (!Number.isInteger(samples) || samples < 1 || samples > 10000000) {
    box.textContent = "The number of samples must be a whole number from 1 to 10000000.";
    return;
  }
  if (!Number.isInteger(seed) || seed < 0) {
    box.textContent = "The seed must be a whole number of 0 or more.";
    return;
  }
  const progress = $("unc-progress");
  progress.max = samples;
  progress.value = 0;
  uncCall = quarn.uncertainty(cells(), { ...options(), samples, seed }, (p) => {
    progress.max = p.total;
    progress.value = p.done;
  });
  progress.hidden = false;
  $("unc-cancel").disabled = false;
  $("unc-run").disabled = true;
  try {
    const result = await uncCall.promise;
    if (!result.ok) { box.textContent = result.message; return; }
    box.textContent = "";
    const table = make("table");
    table.append(make("caption", { text: `Uncertainty, ${samples} samples` }));
    const head = make("tr");
    for (const h of ["Output", "Unit", "Value", "Mean", "P2.5", "P50", "P97.5", "Cf"]) head.append(make("th", { scope: "col", text: h }));
    table.append(make("thead", {}, head));
    const body = make("tbody");
    for (const o of result.outputs) {
      const tr = make("tr", {}, make("th", { scope: "row", text: o.label }), make("td", { text: o.unit }));
      for (const s of o.shown) tr.append(make("td", { text: s }));
      body.append(tr);
    }
    table.append(body);
    $("uncertainty").replaceChildren(make("div", { class: "tablewrap" }, table));
  } catch (e) {
    box.textContent = e.message === "cancelled" ? "The uncertainty run was cancelled." : e.message;
  } finally {
    uncCall = null;
    $("unc-progress").hidden = true;
    $("unc-cancel").disabled = true;
    $("unc-run").disabled = false;
  }
}

let batchCall = null;
let batchCsv = null;
async function runBatch(file) {
  const status = $("batch-status");
  const progress = $("batch-progress");
  $("batch-refused").replaceChildren();
  $("batch-download").disabled = true;
  batchCsv = null;
  status.textContent = `Reading ${file.name}…`;
  progress.hidden = false;
  progress.value = 0;
  $("batch-cancel").disabled = false;
  // The file as it is: the workers read its bytes, as quarn-batch reads them.
  batchCall = quarn.batch(file, options(), (p) => {
    progress.value = p.size > 0 ? Math.min(1, p.at / p.size) : 0;
    status.textContent = `${p.rows} rows`;
  });
  try {
    const r = await batchCall.promise;
    if (r.cancelled) {
      status.textContent = `Cancelled after ${r.rows} rows.`;
      return;
    }
    if (r.problem) {
      status.textContent = `${file.name}: ${r.problem}`;
    } else {
      status.textContent = `${r.rows} rows read, ${r.computed} computed, ${r.refused.length} refused.`;
    }
    batchCsv = r.csv;
    $("batch-download").disabled = r.computed === 0 && !!r.problem;
    if (r.refused.length > 0) {
      const list = make("ul", { "aria-label": "Refused rows" });
      for (const line of r.refused.slice(0, 1000)) list.append(make("li", { text: line.trimEnd() }));
      $("batch-refused").replaceChildren(make("h3", { text: "Refused rows" }), list);
    }
    document.body.dataset.batchDone = String(Number(document.body.dataset.batchDone || 0) + 1);
  } catch (e) {
    status.textContent = e.message;
  } finally {
    batchCall = null;
    progress.hidden = true;
    $("batch-cancel").disabled = true;
  }
}

// The Environment section, built from core's table: one labelled box per
// parameter in its group, and the half-life temperature rule.
async function initEnvironment() {
  envTable = await quarn.environmentTable();
  environments.push({ name: envTable.standardName, csv: null, values: envTable.standardValues, halfLifeRule: envTable.standardRule });
  const csv = await presetText;
  const preset = await quarn.readEnvironment(csv);
  if (preset.ok) environments.push({ name: preset.name, csv, values: preset.values, halfLifeRule: preset.halfLifeRule, notes: preset.notes });
  environments.forEach((env, i) => $("environment").append(make("option", { value: String(i), text: env.name })));
  const groups = new Map();
  envTable.parameters.forEach((p, i) => {
    if (!groups.has(p.group)) {
      const grid = make("div", { class: "grid envgrid" });
      groups.set(p.group, grid);
      $("environment-groups").append(make("fieldset", {}, make("legend", { text: p.group }), grid));
    }
    const unit = p.unit === "" ? "" : ` (${p.unit})`;
    const input = make("input", { id: `env-${i}`, type: "text", name: p.name, inputmode: "decimal", autocomplete: "off", title: p.description });
    groups.get(p.group).append(make("p", {}, make("label", { for: `env-${i}`, text: `${p.name}${unit}` }), input));
  });
  $("env-rule-label").textContent = envTable.ruleField;
  for (const r of envTable.rules) $("env-rule").append(make("option", { value: r, text: r }));
  const edited = () => {
    envEdited = true;
    $("environment-status").textContent = "(values edited)";
  };
  $("environment-groups").addEventListener("input", edited);
  $("env-rule").addEventListener("change", edited);
  $("environment").addEventListener("change", () => fillEnvironment(environments[Number($("environment").value)]));
  $("environment-reset").addEventListener("click", () => fillEnvironment(environments[Number($("environment").value)]));
  fillEnvironment(environments[0]);
}

async function init() {
  columns = await quarn.columns();
  const grid = $("chemical-grid");
  columns.forEach((name, i) => {
    grid.append(make("p", {}, make("label", { for: `chem-${i}`, text: name }), make("input", { id: `chem-${i}`, type: "text", name, autocomplete: "off" })));
  });
  const emissions = ["1000", "1000", "1000", "0"];
  COMPARTMENTS.forEach((c, i) => {
    $("emission-grid").append(make("p", {}, make("label", { for: `emis-${i}`, text: `${c} (kg/h)` }), make("input", { id: `emis-${i}`, type: "text", value: emissions[i], inputmode: "decimal" })));
  });
  await initEnvironment();
  const list = await quarn.readChemicals(await shippedText);
  shipped = list.rows;
  shipped.forEach((row, i) => $("shipped").append(make("option", { value: String(i), text: row[0] })));
  $("shipped").addEventListener("change", () => {
    if ($("shipped").value !== "") fillChemical(shipped[Number($("shipped").value)]);
  });
  const benzene = shipped.findIndex((r) => r[0] === "Benzene");
  if (benzene >= 0) {
    $("shipped").value = String(benzene);
    fillChemical(shipped[benzene]);
  }
  $("inputs").addEventListener("submit", compute);
  $("download-results").addEventListener("click", () => download(`${last.name || "results"}.csv`, last.resultsFile, "text/csv;charset=windows-1252"));
  $("download-tables").addEventListener("click", () => download(`${last.name || "results"} tables.csv`, last.tablesCsv, "text/csv"));
  $("download-timecourse").addEventListener("click", async () => {
    const shown = last;
    try {
      const r = await quarn.timeCourseCsv(shown.input.cells, shown.input.options);
      if (r.ok) download(`${shown.name || "results"} time course.csv`, r.csv, "text/csv");
      else $("message").textContent = r.message;
    } catch (e) {
      $("message").textContent = e.message;
    }
  });
  $("unc-run").addEventListener("click", runUncertainty);
  $("unc-cancel").addEventListener("click", () => quarn.restart());
  $("batch-file").addEventListener("change", () => { if ($("batch-file").files[0]) runBatch($("batch-file").files[0]); });
  $("batch-cancel").addEventListener("click", () => { if (batchCall) quarn.cancel(batchCall.id); });
  $("batch-download").addEventListener("click", () => download("results.csv", batchCsv, "text/csv"));
  const drop = $("drop");
  drop.addEventListener("dragover", (e) => { e.preventDefault(); drop.classList.add("over"); });
  drop.addEventListener("dragleave", () => drop.classList.remove("over"));
  drop.addEventListener("drop", (e) => {
    e.preventDefault();
    drop.classList.remove("over");
    if (e.dataTransfer.files[0]) runBatch(e.dataTransfer.files[0]);
  });
  document.body.dataset.readyMs = String(performance.now());
  document.body.dataset.ready = "1";
  // The workers that share many chemicals start once the page is ready, so
  // that a file given later waits for none of them.
  setTimeout(() => quarn.startHelpers(), 0);
}

init().catch((e) => { $("message").textContent = `The page could not start: ${e.message}`; });
