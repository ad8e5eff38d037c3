"""A test case with a temporary folder of its own for the files it writes."""
import os
import tempfile
import unittest


class ScratchTestCase(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, data):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def read(self, name):
        with open(os.path.join(self.dir.name, name), "rb") as f:
            return f.read()
