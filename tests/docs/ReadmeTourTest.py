#!/usr/bin/python3
# The README's tour as a user pastes it: its shell blocks, in order, in one shell, from a folder
# whose build/ is the build tree under test, with a scratch home directory.
import argparse
import os
import re
import subprocess
import sys
import tempfile

TOUR_HEADING = "## A five-minute tour"
SECONDS = 240


def tour_script(readme_path):
    """The tour's shell blocks as one script that stops at the first failing command."""
    with open(readme_path, encoding="utf-8") as readme:
        text = readme.read()
    start = text.index(TOUR_HEADING)
    end = text.find("\n## ", start + len(TOUR_HEADING))
    blocks = re.findall(r"```sh\n(.*?)```", text[start:end], re.S)
    if not blocks:
        sys.exit("the README's tour has no shell blocks")
    # Whatever the tour left running in the background ends with the shell, and the shell waits
    # for it: a server still stopping when the scratch folder goes would write into it.
    return ("set -euo pipefail\ntrap 'kill $(jobs -p) 2>/dev/null || true; wait' EXIT\n" +
            "".join(blocks))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--readme", required=True)
    parser.add_argument("--build", required=True)
    args = parser.parse_args()
    script = tour_script(args.readme)
    with tempfile.TemporaryDirectory() as scratch:
        checkout, home = os.path.join(scratch, "checkout"), os.path.join(scratch, "home")
        os.mkdir(checkout)
        os.mkdir(home)
        os.symlink(os.path.abspath(args.build), os.path.join(checkout, "build"))
        environment = {k: v for k, v in os.environ.items() if not k.startswith("VANTREL_")}
        environment["HOME"] = home
        tour = subprocess.run(["bash", "-c", script], cwd=checkout, env=environment,
                              capture_output=True, text=True, timeout=SECONDS)
    print(tour.stdout)
    print(tour.stderr, file=sys.stderr)
    if tour.returncode != 0:
        sys.exit(f"the tour failed with exit status {tour.returncode}")
    if '"state":"succeeded"' not in tour.stdout:
        sys.exit("the tour's run did not succeed")


if __name__ == "__main__":
    main()
