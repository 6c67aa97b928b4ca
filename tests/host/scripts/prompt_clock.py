# At the terminal prompt the application clock runs in real time: a search
# typed into the organizations list shows its result after the list's input
# delay, with no `tick`, while the prompt waits for the next line.
#   python3 prompt_clock.py HOST MODULE REGISTRY
import os, pty, sys, time, select
host, module, registry = sys.argv[1:4]
pid, fd = pty.fork()
if pid == 0:
    os.execv(host, [host, "--registry", registry, "--module", module])
out = b""
def read(t):
    global out
    end = time.time() + t
    while time.time() < end:
        r, _, _ = select.select([fd], [], [], 0.05)
        if r:
            try: out += os.read(fd, 65536)
            except OSError: return
def send(line): os.write(fd, line.encode() + b"\n")
read(1.0)
send("create orgs Kadref.OrgModule"); read(0.5)
send("type orgs SearchEdit департамент"); read(0.7)
send("rows orgs"); read(0.5)
send("quit"); read(0.5)
os.waitpid(pid, 0)
text = out.decode("utf-8", "replace")
print(text)
# Only the rows the search leaves: the timer fired while the prompt waited.
rows = text.split("rows orgs")[-1]
sys.exit(0 if "Департамент" in rows and "Вологодская строительная" not in rows else 1)
