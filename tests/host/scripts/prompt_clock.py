# At the terminal prompt the application clock runs in real time: a search
# typed into the organizations list shows its result after the list's input
# delay, with no `tick`, while the prompt waits for the next line. (With the
# script's manual clock the rows would never change.)
#   python3 prompt_clock.py HOST MODULE REGISTRY
import os
import pty
import select
import signal
import sys
import time

host, module, registry = sys.argv[1:4]
pid, fd = pty.fork()
if pid == 0:
    os.execv(host, [host, "--registry", registry, "--module", module])

out = b""


def read(seconds):
    global out
    end = time.time() + seconds
    while time.time() < end:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                out += os.read(fd, 65536)
            except OSError:
                return


exited = False


def host_gone():
    global exited
    if not exited:
        exited = os.waitpid(pid, os.WNOHANG)[0] == pid
    return exited


def send(line):
    # A write to a terminal nobody reads any more would block for ever.
    if host_gone() or not select.select([], [fd], [], 5)[1]:
        raise SystemExit("the host has gone:\n" + out.decode("utf-8", "replace"))
    os.write(fd, line.encode() + b"\n")


def last_rows():
    text = out.decode("utf-8", "replace")
    return text.split("kadref> rows orgs")[-1].split("kadref>")[0]


read(1.0)
send("create orgs Kadref.OrgModule")
send("type orgs SearchEdit департамент")
# Asked again until the rows change; every organization but the departments
# is gone once the timer has fired.
filtered = False
deadline = time.time() + 30
while not filtered and time.time() < deadline:
    read(0.5)
    send("rows orgs")
    read(0.5)
    rows = last_rows()
    filtered = "Департамент финансов" in rows and "Вологодская строительная" not in rows
send("quit")
read(1.0)
# A host that does not leave (it waits on a question) is stopped, so the test
# fails now rather than at the runner's timeout.
deadline = time.time() + 10
while not host_gone() and time.time() < deadline:
    read(0.2)
if not exited:
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    print("the host did not quit")
print(out.decode("utf-8", "replace"))
sys.exit(0 if filtered and exited else 1)
