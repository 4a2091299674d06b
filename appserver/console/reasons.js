// The server's fixed reasons for a failed or cancelled run, in the console's language. Any other
// reason (a job's own error, as its process wrote it) is shown as the server recorded it.
import {text} from "./language.js";

// Each reason as the server words it; a group, when there is one, goes into the text's {0}.
const kReasons = [
  [/^cancelled before it started$/, "reason.cancelledBeforeStart"],
  [/^cancelled while it ran$/, "reason.cancelledWhileRunning"],
  [/^the run exceeded its time limit of (\d+) s$/, "reason.timeLimit"],
  [/^the run's process was ended by signal (.+)$/, "reason.signal"],
  [/^the run's process exited with status (-?\d+)$/, "reason.exitStatus"],
  [/^the run's process could not be started: (.*)$/s, "reason.notStarted"],
  [/^the library (.+) is not in the server's library directory$/, "reason.libraryMissing"],
  [/^the server stopped during the run$/, "reason.serverStopped"],
  [/^server lost during the run$/, "reason.serverLost"],
];

export function reasonText(reason) {
  for (const [pattern, key] of kReasons) {
    const match = pattern.exec(reason);
    if (match)
      return text(key, match[1]);
  }
  return reason;
}
