"""A PC for the boot tests: QEMU by emulation (TCG) with SeaBIOS or with
UEFI firmware (OVMF, Secure Boot off or on), its first serial port on a
socket that the test reads and types into, and its QMP socket for keys and
screenshots. Every wait is bounded; a failure says what was awaited and
shows the last lines that came over the serial port."""

import json
import os
import re
import shutil
import socket
import subprocess
import tempfile
import threading
import time

QEMU = "qemu-system-x86_64"
OVMF = "/usr/share/OVMF"


class Firmware:
    """How the PC starts: its machine type and, for UEFI, the firmware's
    code and the variable store a fresh copy of which each PC gets."""

    def __init__(self, name, machine, code=None, variables=None):
        self.name, self.machine, self.code, self.variables = name, machine, code, variables


BIOS = Firmware("BIOS", ["-machine", "pc"])
# Debian's ovmf: without keys, Secure Boot is off.
UEFI = Firmware("UEFI", ["-machine", "q35"], f"{OVMF}/OVMF_CODE_4M.fd", f"{OVMF}/OVMF_VARS_4M.fd")
# With Microsoft's certificates enrolled, as on PCs sold with Windows:
# Secure Boot is on. Its variable store needs SMM.
UEFI_SECURE_BOOT = Firmware(
    "UEFI with Secure Boot",
    ["-machine", "q35,smm=on", "-global", "driver=cfi.pflash01,property=secure,value=on"],
    f"{OVMF}/OVMF_CODE_4M.secboot.fd", f"{OVMF}/OVMF_VARS_4M.ms.fd")

# GRUB's terminfo output: CSI sequences, and the charset switches of vt100.
_ESCAPES = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b[()][0-9A-Za-z]|\x1b[=>]")


class BootFailure(AssertionError):
    """A boot that did not go as awaited, with the reason in its text."""


def plain_text(raw):
    """The serial bytes as text without terminal control sequences."""
    return _ESCAPES.sub(b"", raw).decode("utf-8", "replace")


class Disk:
    """A raw disk image and how the PC sees it: "usb" (a stick on xHCI),
    "ide" (a hard disk) or "floppy"."""

    def __init__(self, path, bus):
        self.path, self.bus = path, bus


class VirtualPC:
    """QEMU started on the given disks, the first one booted first. Use it
    in a with-block: QEMU ends with it."""

    def __init__(self, disks, memory_mb=128, vga=True, window=False, firmware=BIOS):
        self._disks = disks
        self._firmware = firmware
        self._memory_mb = memory_mb
        self._vga = vga
        self._window = window
        self._serial = bytearray()
        self._serial_lock = threading.Condition()
        self._process = None
        self._folder = None
        self._com1 = None

    # -- lifetime ---------------------------------------------------------

    def __enter__(self):
        if shutil.which(QEMU) is None:
            raise BootFailure(f"QEMU missing: {QEMU} is not on PATH "
                              "(scripts/setup-host.sh installs qemu-system-x86)")
        self._folder = tempfile.mkdtemp(prefix="ornak-pc.")
        com1_path = os.path.join(self._folder, "com1")
        self.qmp_path = os.path.join(self._folder, "qmp")
        self._stderr = open(os.path.join(self._folder, "stderr"), "w+b")
        if self._firmware.code and not os.path.exists(self._firmware.code):
            raise BootFailure(f"UEFI firmware missing: {self._firmware.code} "
                              "(scripts/setup-host.sh installs ovmf)")
        self._process = subprocess.Popen(self._command_line(com1_path),
                                         stdin=subprocess.DEVNULL,
                                         stdout=self._stderr, stderr=self._stderr)
        # The chardev waits for this connection before the guest runs, so
        # nothing that the BIOS writes is missed.
        self._com1 = self._connect(com1_path)
        threading.Thread(target=self._read_serial, daemon=True).start()
        return self

    def __exit__(self, *exc):
        if self._process and self._process.poll() is None:
            self._process.kill()
            self._process.wait()
        if self._com1:
            self._com1.close()
        if self._stderr:
            self._stderr.close()
        shutil.rmtree(self._folder, ignore_errors=True)
        return False

    def _command_line(self, com1_path):
        args = [QEMU, *self._firmware.machine, "-accel", "tcg", "-m", str(self._memory_mb),
                "-nodefaults", "-no-user-config",
                "-chardev", f"socket,id=com1,path={com1_path},server=on,wait=on",
                "-serial", "chardev:com1",
                "-qmp", f"unix:{self.qmp_path},server=on,wait=off",
                "-display", "gtk" if self._window else "none"]
        if self._firmware.code:
            variables = os.path.join(self._folder, "variables.fd")
            shutil.copyfile(self._firmware.variables, variables)
            args += ["-drive", f"if=pflash,format=raw,unit=0,readonly=on,file={self._firmware.code}",
                     "-drive", f"if=pflash,format=raw,unit=1,file={variables}"]
        if self._vga:
            args += ["-vga", "std"]
        if any(d.bus == "usb" for d in self._disks):
            args += ["-device", "qemu-xhci,id=hc"]
        ide_units = iter(["ide.0", "ide.1"])
        for index, disk in enumerate(self._disks):
            drive = f"disk{index}"
            args += ["-drive", f"if=none,id={drive},format=raw,file={disk.path}"]
            boot = f"bootindex={index}"
            if disk.bus == "usb":
                args += ["-device", f"usb-storage,bus=hc.0,drive={drive},removable=on,{boot}"]
            elif disk.bus == "ide":
                args += ["-device", f"ide-hd,drive={drive},bus={next(ide_units)},{boot}"]
            elif disk.bus == "floppy":
                args += ["-device", f"floppy,drive={drive},unit=0",
                         "-global", f"isa-fdc.bootindexA={index}"]
            else:
                raise ValueError(f"unknown bus {disk.bus}")
        return args

    def _connect(self, path, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            self._fail_if_ended("QEMU ended before its serial port was open")
            try:
                s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                s.connect(path)
                return s
            except (FileNotFoundError, ConnectionRefusedError):
                s.close()
                if time.monotonic() > deadline:
                    raise BootFailure(f"QEMU did not open {path} within {timeout} s")
                time.sleep(0.02)

    def _read_serial(self):
        while True:
            try:
                data = self._com1.recv(4096)
            except OSError:
                data = b""
            with self._serial_lock:
                if data:
                    self._serial += data
                self._serial_lock.notify_all()
            if not data:
                return

    # -- what the tests use -----------------------------------------------

    def serial_text(self):
        with self._serial_lock:
            return plain_text(bytes(self._serial))

    def serial_raw(self):
        with self._serial_lock:
            return bytes(self._serial)

    def mark(self):
        """A point in the serial output; wait_for(..., since=mark) looks only
        at what came after it."""
        with self._serial_lock:
            return len(self._serial)

    def wait_for(self, text, timeout, since=0):
        """Waits until TEXT (a str or a compiled pattern) shows on COM1,
        control sequences left out, and returns the text up to its end."""
        deadline = time.monotonic() + timeout
        with self._serial_lock:
            while True:
                seen = plain_text(bytes(self._serial[since:]))
                found = (text.search(seen) if hasattr(text, "search")
                         else re.search(re.escape(text), seen))
                if found:
                    return seen[:found.end()]
                left = deadline - time.monotonic()
                if left <= 0:
                    break
                if self._process.poll() is not None:
                    break
                self._serial_lock.wait(min(left, 0.2))
        what = text.pattern if hasattr(text, "pattern") else text
        if self._process.poll() is not None:
            raise BootFailure(f"QEMU ended (exit code {self._process.returncode}) before "
                              f"{what!r} showed on COM1{self._report()}")
        raise BootFailure(f"timed out after {timeout} s waiting for {what!r} on COM1"
                          f"{self._report()}")

    def type(self, *keys, pause=0.15):
        """Sends keys to COM1 as a terminal does, one after the other, and
        returns the mark of the serial output before the first."""
        mark = self.mark()
        for key in keys:
            self._com1.sendall(key)
            time.sleep(pause)
        return mark

    def press(self, *keys, pause=0.15):
        """Presses keys on the PC's keyboard, QEMU's key names ("down",
        "ret", "shift-4"), one after the other, and returns the mark of the
        serial output before the first. Under UEFI the firmware's own
        console also reads COM1 and garbles what is typed there."""
        mark = self.mark()
        for key in keys:
            self._qmp("human-monitor-command", **{"command-line": f"sendkey {key}"})
            time.sleep(pause)
        return mark

    def press_text(self, text):
        """Types TEXT on the keyboard: letters, digits, blanks and the few
        signs a GRUB command needs."""
        signs = {" ": "spc", "=": "equal", "$": "shift-4", "_": "shift-minus", "-": "minus",
                 "/": "slash", ".": "dot", "(": "shift-9", ")": "shift-0", ",": "comma"}
        return self.press(*(signs.get(c, c) for c in text), pause=0.05)

    def wait_for_exit(self, timeout):
        """Waits until QEMU ends by itself and returns its exit code."""
        try:
            return self._process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise BootFailure(f"QEMU still runs {timeout} s later{self._report()}") from None

    def running(self):
        return self._process.poll() is None

    def screendump(self, png_path):
        """A PNG of the screen, through QMP."""
        answer = self._qmp("screendump", filename=png_path, format="png")
        if "error" in answer:
            raise BootFailure(f"screendump failed: {answer['error']}")

    def screen_text(self):
        """The characters of the VGA text screen (80 x 25 at 0xB8000), as
        lines; a program in a graphics mode leaves other bytes there."""
        path = os.path.join(self._folder, "text-screen")
        answer = self._qmp("pmemsave", val=0xB8000, size=80 * 25 * 2, filename=path)
        if "error" in answer:
            raise BootFailure(f"pmemsave failed: {answer['error']}")
        with open(path, "rb") as f:
            text = f.read()[0::2].decode("cp437")
        return "\n".join(text[i:i + 80].rstrip() for i in range(0, len(text), 80))

    def wait_for_screen(self, text, timeout):
        """Waits until TEXT shows on the VGA text screen and returns it."""
        deadline = time.monotonic() + timeout
        while True:
            screen = self.screen_text()
            if text in screen:
                return screen
            if time.monotonic() > deadline or not self.running():
                raise BootFailure(f"{text!r} did not show on the text screen within {timeout} s; "
                                  f"it shows:\n{screen}{self._report()}")
            time.sleep(0.5)

    def _qmp(self, command, **arguments):
        """One QMP command on a connection of its own; its answer."""
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.connect(self.qmp_path)
            reader = s.makefile("rb")

            def call(command, **arguments):
                s.sendall(json.dumps({"execute": command, "arguments": arguments}).encode())
                while True:
                    answer = json.loads(reader.readline())
                    if "return" in answer or "error" in answer:
                        return answer

            json.loads(reader.readline())  # the greeting
            call("qmp_capabilities")
            return call(command, **arguments)

    # -- failure reports --------------------------------------------------

    def _fail_if_ended(self, what):
        if self._process.poll() is not None:
            raise BootFailure(f"{what} (exit code {self._process.returncode}){self._report()}")

    def _report(self, lines=15):
        text = self.serial_text().replace("\r", "\n")
        tail = [line for line in text.split("\n") if line.strip()][-lines:]
        report = "; the last lines on COM1:\n  " + "\n  ".join(tail) if tail \
            else "; nothing came over COM1"
        self._stderr.flush()
        self._stderr.seek(0)
        said = self._stderr.read().decode("utf-8", "replace").splitlines()
        errors = "\n".join(line for line in said if "waiting for connection" not in line)
        if errors:
            report += "\nQEMU said:\n  " + errors.replace("\n", "\n  ")
        return report


# Keys as a terminal on COM1 sends them.
HOME = b"\x1b[H"
DOWN = b"\x1b[B"
ENTER = b"\r"
