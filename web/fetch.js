// The browser side of the engine's web requests: each request is one fetch()
// whose outcome waits in a table until the game's frame loop collects it, so
// the game reads results on its own frame, as it does with libcurl on a desktop.
// States: 0 running, 1 answered (status and body kept), 2 failed (reason kept),
// 3 cut off at the byte limit.
mergeInto(LibraryManager.library, {
  $PQFetch: { next: 1, requests: {} },

  // Starts a GET of the address; the number it returns names the request.
  pq_fetch_start__deps: ['$PQFetch'],
  pq_fetch_start: function (urlPtr, connectMs, totalMs, maxBytes) {
    const id = PQFetch.next++;
    const controller = new AbortController();
    const r = { state: 0, status: 0, text: '', body: null, controller: controller, timers: [] };
    PQFetch.requests[id] = r;
    const end = function (state, text) {
      if (r.state) return;
      r.state = state;
      r.text = text;
      r.timers.forEach(clearTimeout);
      if (state !== 1) {
        r.body = null;
        controller.abort();
      }
    };
    // No answer before connectMs or no whole body before totalMs ends the request.
    r.timers.push(setTimeout(function () { end(2, 'Connection timed out after ' + connectMs + ' milliseconds'); }, connectMs));
    r.timers.push(setTimeout(function () { end(2, 'Operation timed out after ' + totalMs + ' milliseconds'); }, totalMs));
    const read = async function () {
      // The browser follows redirects itself, and only to http and https.
      const response = await fetch(UTF8ToString(urlPtr), {
        signal: controller.signal, credentials: 'omit', cache: 'no-store', redirect: 'follow' });
      clearTimeout(r.timers[0]);
      r.status = response.status;
      const declared = Number(response.headers.get('Content-Length'));
      if (declared > maxBytes) return end(3, '');
      const parts = [];
      let size = 0;
      const reader = response.body.getReader();
      for (;;) {
        const chunk = await reader.read();
        if (r.state) return;
        if (chunk.done) break;
        size += chunk.value.length;
        if (size > maxBytes) return end(3, '');
        parts.push(chunk.value);
      }
      const body = new Uint8Array(size);
      let at = 0;
      for (const part of parts) {
        body.set(part, at);
        at += part.length;
      }
      r.body = body;
      end(1, 'HTTP ' + response.status + (response.statusText ? ' ' + response.statusText : ''));
    };
    read().catch(function (e) { end(2, 'Request failed: ' + (e && e.message ? e.message : String(e))); });
    return id;
  },

  pq_fetch_state__deps: ['$PQFetch'],
  pq_fetch_state: function (id) {
    const r = PQFetch.requests[id];
    return r ? r.state : 2;
  },

  // The answer's status code (0 before an answer).
  pq_fetch_status__deps: ['$PQFetch'],
  pq_fetch_status: function (id) {
    const r = PQFetch.requests[id];
    return r ? r.status : 0;
  },

  // Bytes of the body of an answered request.
  pq_fetch_size__deps: ['$PQFetch'],
  pq_fetch_size: function (id) {
    const r = PQFetch.requests[id];
    return r && r.body ? r.body.length : 0;
  },

  // Copies the body, at most capacity bytes, into the game's memory at ptr.
  pq_fetch_body__deps: ['$PQFetch'],
  pq_fetch_body: function (id, ptr, capacity) {
    const r = PQFetch.requests[id];
    if (r && r.body) HEAPU8.set(r.body.subarray(0, capacity), ptr);
  },

  // The status line of an answer or the reason of a failure, as UTF-8 into buf.
  pq_fetch_text__deps: ['$PQFetch'],
  pq_fetch_text: function (id, buf, size) {
    const r = PQFetch.requests[id];
    stringToUTF8(r ? r.text : 'Request unknown', buf, size);
  },

  // Forgets the request, stopping it if it still runs.
  pq_fetch_drop__deps: ['$PQFetch'],
  pq_fetch_drop: function (id) {
    const r = PQFetch.requests[id];
    if (!r) return;
    if (!r.state) {
      r.timers.forEach(clearTimeout);
      r.controller.abort();
    }
    delete PQFetch.requests[id];
  },
});
