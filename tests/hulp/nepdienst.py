"""Start and stop of the tests' stand-in servers written in Python.

A stand-in script has a "start MAP" that returns once the server listens, a
"stop MAP" that ends it, and its own serving command that start runs in the
background:

  start(map_, script, opdracht, bestanden)  ends one left over in MAP (and
      removes its files), runs "script opdracht MAP" in a session of its
      own with its output in MAP/log.txt, and waits until the server has
      written MAP/poort. The port is printed; a server that stops or stays
      silent is reported with its log.
  luistert(map_, poort, **bestanden)  called by the server once its sockets
      listen: writes its pid and the extra files, then MAP/poort.
  certificaat(map_, naam)  a throw-away certificate for a TLS stand-in.
  stop(map_, *bestanden)  ends the server by its pid, waits until it is
      gone and removes its files.

The server lives until stop. Should the test run end without it (ctest
stopped or killed), it ends with the ctest that started it; started by hand,
outside ctest, it ends after an hour.
"""
import os
import signal
import subprocess
import sys
import threading
import time

START_BINNEN = 20.0   # seconds for a server to listen
STOP_BINNEN = 5.0     # seconds for a server to end after SIGTERM
ZONDER_CTEST = 3600   # the lifetime of a server started outside ctest
BEWAAK = "NEPDIENST_BEWAAK"


def _pad(map_, naam):
    return os.path.join(map_, naam)


def _verwijder(map_, namen):
    for naam in namen:
        try:
            os.remove(_pad(map_, naam))
        except FileNotFoundError:
            pass


def _ouder_en_naam(pid):
    """The parent pid and the program name of a process, or None."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            stat = f.read()
    except OSError:
        return None
    naam = stat[stat.index("(") + 1:stat.rindex(")")]
    return int(stat[stat.rindex(")") + 2:].split()[1]), naam


def _ctest_boven_ons():
    """The pid of the ctest this process runs under, or 0."""
    pid = os.getppid()
    while pid > 1:
        gegevens = _ouder_en_naam(pid)
        if gegevens is None:
            return 0
        if gegevens[1] == "ctest":
            return pid
        pid = gegevens[0]
    return 0


def _leeft(pid):
    """True while the process runs (an ended one that waits to be reaped does not)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def _bewaak(pid):
    if pid:
        while _leeft(pid):
            time.sleep(0.5)
    else:
        time.sleep(ZONDER_CTEST)
    os._exit(0)


def _lees(map_, naam):
    try:
        with open(_pad(map_, naam)) as f:
            return f.read().strip()
    except OSError:
        return ""


def certificaat(map_, naam):
    """A throw-away self-signed certificate for the host naam: MAP/cert.pem and MAP/sleutel.pem."""
    os.makedirs(map_, exist_ok=True)
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=" + naam,
                    "-keyout", _pad(map_, "sleutel.pem"), "-out", _pad(map_, "cert.pem")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def start(map_, script, opdracht="dien", bestanden=()):
    """Starts the server; bestanden are left-over files of an earlier one to remove."""
    os.makedirs(map_, exist_ok=True)
    stop(map_, *bestanden)
    omgeving = dict(os.environ)
    omgeving[BEWAAK] = str(_ctest_boven_ons())
    with open(_pad(map_, "log.txt"), "w") as log:
        proces = subprocess.Popen([sys.executable, script, opdracht, map_], stdin=subprocess.DEVNULL, stdout=log,
                                  stderr=log, start_new_session=True, env=omgeving)
    einde = time.monotonic() + START_BINNEN
    while time.monotonic() < einde:
        if os.path.exists(_pad(map_, "poort")):
            print("%s luistert op poort %s (pid %d)" % (os.path.basename(script), _lees(map_, "poort"), proces.pid))
            return 0
        if proces.poll() is not None:
            print("%s stopte bij de start (%d):\n%s" % (script, proces.returncode, _lees(map_, "log.txt")),
                  file=sys.stderr)
            return 1
        time.sleep(0.05)
    proces.kill()
    print("%s luisterde na %d seconden nog niet:\n%s" % (script, START_BINNEN, _lees(map_, "log.txt")),
          file=sys.stderr)
    return 1


def luistert(map_, poort, **bestanden):
    """Called by the server once it listens; ends it with the ctest above it."""
    threading.Thread(target=_bewaak, args=(int(os.environ.get(BEWAAK) or 0),), daemon=True).start()
    with open(_pad(map_, "pid"), "w") as f:
        f.write(str(os.getpid()))
    for naam, waarde in bestanden.items():
        with open(_pad(map_, naam), "w") as f:
            f.write(str(waarde))
    with open(_pad(map_, "poort.nieuw"), "w") as f:
        f.write(str(poort))
    os.replace(_pad(map_, "poort.nieuw"), _pad(map_, "poort"))


def stop(map_, *bestanden):
    """Ends the server of MAP and removes its pid, its port and these files."""
    try:
        pid = int(_lees(map_, "pid"))
    except ValueError:
        pid = 0
    if pid:
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            pid = 0
    einde = time.monotonic() + STOP_BINNEN
    while pid and _leeft(pid) and time.monotonic() < einde:
        time.sleep(0.05)
    if pid and _leeft(pid):
        print("pid %d stopte niet binnen %d seconden" % (pid, STOP_BINNEN), file=sys.stderr)
    _verwijder(map_, ("poort", "pid") + bestanden)
    return 0
