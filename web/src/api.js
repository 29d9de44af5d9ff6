// A thin API over the worker protocol: each call is a promise; long calls
// report progress and can be cancelled. A call the core cannot stop between
// steps (the uncertainty run) is cancelled by ending its worker and starting
// a fresh one. Many chemicals are shared among several workers: the first
// one and helpers started when first needed.
"use strict";

export class Quarn {
  // workers: how many workers share a run of many chemicals (1 to 8).
  constructor(url = "worker.js", workers = 1) {
    this.url = url;
    this.workers = Math.max(1, Math.min(8, Math.floor(Number(workers)) || 1));
    this.nextId = 1;
    this.pending = new Map();
    this.groups = new Map();
    this.helpers = [];
    this.start();
  }

  start() {
    this.worker = this.listen(new Worker(this.url));
  }

  listen(worker) {
    worker.onmessage = (event) => {
      const { id, result, error, progress } = event.data;
      const call = this.pending.get(id);
      if (!call) return;
      if (progress !== undefined) {
        if (call.onProgress) call.onProgress(progress);
        return;
      }
      this.pending.delete(id);
      if (error !== undefined) call.reject(new Error(error));
      else call.resolve(result);
    };
    return worker;
  }

  // Returns { id, promise }.
  call(action, args = {}, onProgress = null, worker = this.worker) {
    const id = this.nextId++;
    const promise = new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, onProgress });
    });
    worker.postMessage({ id, action, ...args });
    return { id, promise };
  }

  // Stops a call between two of its steps (many chemicals, in every worker
  // that has a share of them).
  cancel(id) {
    for (const part of this.groups.get(id) ?? [{ worker: this.worker, id }]) {
      part.worker.postMessage({ id: this.nextId++, action: "cancel", target: part.id });
    }
  }

  // Ends the workers and everything they run; pending calls fail as cancelled.
  restart() {
    this.worker.terminate();
    for (const helper of this.helpers) helper.terminate();
    this.helpers = [];
    for (const call of this.pending.values()) call.reject(new Error("cancelled"));
    this.pending.clear();
    this.groups.clear();
    this.start();
  }

  // Starts the workers, beside the first, that share many chemicals.
  startHelpers() {
    while (this.helpers.length < this.workers - 1) this.helpers.push(this.listen(new Worker(this.url)));
  }

  // Many chemicals: the file (a Blob, or its bytes or text) goes to every
  // worker, and worker k computes the records that begin in the k-th of n
  // equal parts of it, where core cuts it; the parts' outputs put end to end
  // are the whole. One progress for the whole run: { rows: rows done, at,
  // size: bytes done and in all, summed over the workers }.
  batch(text, options, onProgress) {
    const n = this.workers;
    this.startHelpers();
    const workers = [this.worker, ...this.helpers.slice(0, n - 1)];
    const progress = workers.map(() => null);
    const csv = workers.map(() => []);
    const tell = () => {
      if (!onProgress) return;
      const sum = (key) => progress.reduce((total, p) => total + (p?.[key] ?? 0), 0);
      onProgress({ rows: sum("owned"), at: sum("at"), size: sum("size") });
    };
    const parts = workers.map((worker, share) => {
      const onPart = (p) => {
        if (p.csv.length > 0) csv[share].push(p.csv);
        progress[share] = p;
        tell();
      };
      return { worker, ...this.call("batch", { text, options, share, shares: n }, onPart, worker) };
    });
    const id = this.nextId++;
    this.groups.set(id, parts);
    const promise = Promise.all(parts.map((p) => p.promise))
      .then((results) => joinBatch(results.map((r, share) => ({ ...r, csv: csv[share] }))))
      .catch((e) => { if (this.groups.has(id)) this.cancel(id); throw e; })
      .finally(() => this.groups.delete(id));
    return { id, promise };
  }

  columns() { return this.call("columns").promise; }
  environmentTable() { return this.call("environmentTable").promise; }
  readEnvironment(text) { return this.call("readEnvironment", { text }).promise; }
  readChemicals(text) { return this.call("readChemicals", { text }).promise; }
  compute(cells, options) { return this.call("compute", { cells, options }).promise; }
  uncertainty(cells, options, onProgress) { return this.call("uncertainty", { cells, options }, onProgress); }
  timeCourseCsv(cells, options) { return this.call("timeCourseCsv", { cells, options }).promise; }
  references(rows, options) { return this.call("references", { rows, options }).promise; }
}

// The workers' results of one run of many chemicals as one, in part order:
// the CSV as the pieces of its bytes in order (the first begins with the
// header; a Blob is made of them when it is saved) and the refused rows'
// messages. A part that stopped on a problem ends the run there, as reading
// one file would: the parts after it began past the problem.
function joinBatch(results) {
  const rowsDone = results.reduce((sum, r) => sum + (r.owned ?? 0), 0);
  if (results.some((r) => r.cancelled)) return { cancelled: true, rows: rowsDone };
  const stop = results.findIndex((r) => r.problem);
  const used = stop < 0 ? results : results.slice(0, stop + 1);
  const last = used[used.length - 1];
  return {
    problem: last.problem ?? "",
    csv: used.flatMap((r) => r.csv),
    refused: used.flatMap((r) => r.refused),
    rows: last.rows,
    computed: used.reduce((sum, r) => sum + r.computed, 0),
  };
}
