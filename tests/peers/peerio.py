"""Writing helpers shared by the test peers."""

import time


def trickle(wfile, data, pause):
    """Sends data one byte at a time, `pause` seconds apart: never silent long enough for a
    no-progress timeout. A client that gives up ends it quietly, as it should."""
    try:
        for i in range(len(data)):
            wfile.write(data[i:i + 1])
            wfile.flush()
            time.sleep(pause)
    except OSError:
        pass
