// Calls of the batch server's API with the session cookie; a lost session leads back to sign-in.
async function send(method, path, body) {
  const options = {method, credentials: "same-origin", headers: {Accept: "application/json"}};
  if (body !== undefined) {
    options.headers["Content-Type"] = "application/json";
    options.body = JSON.stringify(body);
  }
  const response = await fetch(path, options);
  if (response.status === 401) {
    window.location.assign("/");
    throw new Error(String(response.status));
  }
  if (!response.ok) {
    const reply = await response.json().catch(() => ({}));
    throw new Error(reply.error ?? `HTTP ${response.status}`);
  }
  return response;
}

async function call(method, path, body) {
  const response = await send(method, path, body);
  return response.json().catch(() => ({}));
}

export function listRuns(state) {
  const query = new URLSearchParams({limit: "100"});
  if (state)
    query.set("state", state);
  return call("GET", "/api/runs?" + query).then((reply) => reply.runs);
}

export function getRun(id) {
  return call("GET", `/api/runs/${encodeURIComponent(id)}`);
}

export function postRun(library, params) {
  return call("POST", "/api/runs", {library, params});
}

export function cancelRun(id) {
  return call("POST", `/api/runs/${encodeURIComponent(id)}/cancel`);
}

export function retryRun(id) {
  return call("POST", `/api/runs/${encodeURIComponent(id)}/retry`);
}

export function listSchedules() {
  return call("GET", "/api/schedules").then((reply) => reply.schedules);
}

export function postSchedule(schedule) {
  return call("POST", "/api/schedules", schedule);
}

export function patchSchedule(id, changes) {
  return call("PATCH", `/api/schedules/${encodeURIComponent(id)}`, changes);
}

export function deleteSchedule(id) {
  return call("DELETE", `/api/schedules/${encodeURIComponent(id)}`);
}

export function fireSchedule(id) {
  return call("POST", `/api/schedules/${encodeURIComponent(id)}/fire`);
}

export function logAddress(id) {
  return `/api/runs/${encodeURIComponent(id)}/log`;
}

// The run's log page as text, decoded from the code page its Content-Type names.
export async function readLog(id) {
  const response = await send("GET", logAddress(id));
  const type = response.headers.get("Content-Type") ?? "";
  const charset = /charset=([^;\s]+)/i.exec(type)?.[1] ?? "utf-8";
  return new TextDecoder(charset).decode(await response.arrayBuffer());
}
