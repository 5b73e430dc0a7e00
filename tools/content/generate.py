"""Entry point of the demo media generator (run by tools/make-content with Debian's python3)."""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

try:
    import cairo  # noqa: F401
except ImportError:
    print(f"make-content: {sys.executable} has no cairo module (package python3-cairo; scripts/bootstrap installs it)", file=sys.stderr)
    sys.exit(1)

from reelcontent.main import main  # noqa: E402

sys.exit(main(sys.argv[1:]))
