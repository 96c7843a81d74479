#!/usr/bin/python3
"""An outside reader and writer of DBC files for the tests.

  canmatrix_peer.py write PATH SEED      writes a DBC file of several messages with random signals
  canmatrix_peer.py decode PATH FRAMES   decodes each line "ID HEXDATA" of FRAMES and prints
                                         "LINE SIGNAL VALUE" for every signal that the frame carries
  canmatrix_peer.py list PATH            prints "ID MESSAGE SIGNAL..." for every message of the file, by identifier
"""
import io
import logging
import random
import sys
import warnings

warnings.simplefilter("ignore")
logging.disable(logging.CRITICAL)
stdout, sys.stdout = sys.stdout, io.StringIO()  # canmatrix prints which formats it lacks
import canmatrix  # noqa: E402
import canmatrix.formats  # noqa: E402
sys.stdout = stdout

FACTORS = [1, 0.1, 0.25, 1.5, 0.001, 0.01, 2, 0.3, 0.0625, 0.05, 3]
OFFSETS = [0, -40, 12.5, 100, -0.5]
UNITS = ["degC", "V", "km/h", "\u00b0C", "rpm", "", "%", "A"]


def add_signals(rng, frame, little_endian, names):
    """Fills the frame's 64 bits from the bottom with signals in the frame's byte order."""
    position = rng.randrange(0, 4)
    while position < 64:
        size = rng.choice([1, 2, 3, 4, 5, 7, 8, 8, 10, 12, 16, 16, 17, 20, 24, 32])
        if position + size > 64:
            size = 64 - position
        name = rng.choice(names) + str(rng.randrange(1, 40))
        while any(s.name == name for s in frame.signals):
            name += "x"
        if little_endian:
            start = position
        else:  # The DBC start bit of a Motorola signal is its most significant bit.
            msb = position + size - 1
            start = (7 - msb // 8) * 8 + msb % 8
        signal = canmatrix.Signal(name, size=size, is_little_endian=little_endian,
                                  is_signed=size > 1 and rng.random() < 0.4,
                                  factor=rng.choice(FACTORS), offset=rng.choice(OFFSETS), unit=rng.choice(UNITS))
        signal.set_startbit(start, bitNumbering=1, startLittle=little_endian)
        frame.add_signal(signal)
        position += size + rng.randrange(0, 3)


def write(path, seed):
    rng = random.Random(seed)
    db = canmatrix.CanMatrix()
    ids = [0x100, 0x101, 0x102, 0x103, 0x245, 0x7FF, 0x64]
    for number, can_id in enumerate(ids):
        frame = canmatrix.Frame("Msg%d" % number, arbitration_id=canmatrix.ArbitrationId(can_id), size=8)
        add_signals(rng, frame, number % 2 == 0, ["Temp", "Speed", "Volt", "Pressure"])
        db.add_frame(frame)
    extended = canmatrix.Frame("ExtMsg", arbitration_id=canmatrix.ArbitrationId(0x18FEF100, extended=True), size=8)
    add_signals(rng, extended, True, ["Ext"])
    db.add_frame(extended)

    mux = canmatrix.Frame("MuxMsg", arbitration_id=canmatrix.ArbitrationId(0x300), size=8)
    selector = canmatrix.Signal("Selector", size=8, is_little_endian=True, multiplex="Multiplexor")
    selector.set_startbit(0, bitNumbering=1, startLittle=True)
    mux.add_signal(selector)
    for value in range(3):
        signal = canmatrix.Signal("Page%d" % value, size=16, is_little_endian=True, multiplex=value,
                                  factor=0.5, offset=-10)
        signal.set_startbit(8 + 16 * value, bitNumbering=1, startLittle=True)
        mux.add_signal(signal)
    mux.is_complex_multiplexed = False
    db.add_frame(mux)

    # Single-precision numbers in either byte order, and a double that no channel holds.
    floats = canmatrix.Frame("FloatMsg", arbitration_id=canmatrix.ArbitrationId(0x310), size=8)
    ratio = canmatrix.Signal("Ratio", size=32, is_little_endian=True, is_float=True, is_signed=True)
    ratio.set_startbit(0, bitNumbering=1, startLittle=True)
    floats.add_signal(ratio)
    level = canmatrix.Signal("Level", size=32, is_little_endian=False, is_float=True, is_signed=True,
                             factor=0.5, offset=2, unit="V")
    level.set_startbit(32 + 7, bitNumbering=1, startLittle=False)  # Bytes 4 to 7.
    floats.add_signal(level)
    db.add_frame(floats)
    double = canmatrix.Frame("DoubleMsg", arbitration_id=canmatrix.ArbitrationId(0x311), size=8)
    huge = canmatrix.Signal("Huge", size=64, is_little_endian=True, is_float=True, is_signed=True)
    huge.set_startbit(0, bitNumbering=1, startLittle=True)
    double.add_signal(huge)
    db.add_frame(double)
    canmatrix.formats.dumpp({"": db}, path, dbcExportEncoding="cp1252")


def decode(path, frames_path):
    db = canmatrix.formats.loadp_flat(path)
    for number, line in enumerate(open(frames_path)):
        can_id, data = line.split()
        can_id = int(can_id, 16)
        frame = db.frame_by_id(canmatrix.ArbitrationId(can_id & 0x1FFFFFFF, extended=bool(can_id & 0x20000000)))
        for name, value in frame.decode(bytes.fromhex(data)).items():
            print("%d %s %r" % (number, name, float(value.phys_value)))


def list_messages(path):
    db = canmatrix.formats.loadp_flat(path)
    for frame in sorted(db.frames, key=lambda f: f.arbitration_id.id):
        print("%X %s %s" % (frame.arbitration_id.id, frame.name, " ".join(sorted(s.name for s in frame.signals))))


def list_units(path):
    # Read as any reader does by default, which takes the units as ISO 8859-1; written out in UTF-8.
    db = canmatrix.formats.loadp_flat(path)
    for frame in db.frames:
        for signal in frame.signals:
            sys.stdout.buffer.write(("%s %s\n" % (signal.name, signal.unit)).encode("utf-8"))


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], int(sys.argv[3]))
    elif sys.argv[1] == "list":
        list_messages(sys.argv[2])
    elif sys.argv[1] == "units":
        list_units(sys.argv[2])
    else:
        decode(sys.argv[2], sys.argv[3])
