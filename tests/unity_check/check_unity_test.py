#!/usr/bin/env python3
"""scripts/check-unity on small pairs of sources: what a unity batch lets one file change in the next is
found, and what stays a file's own is not."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-unity")

# (case, first file, second file, the reports expected: fragments of one line each; none: passes)
CASES = [
    ("overloads of one internal function in one namespace",
     "namespace hx {\nnamespace {\nint Twice(int v) { return v * 2; }\n}  // namespace\n}  // namespace hx\n",
     "namespace hx {\nnamespace {\nlong Twice(long v) { return v * 3; }\n}\nlong Use(long v) { return Twice(v); }\n}\n",
     ["internal function hx::Twice is defined in 2 files: a.cpp:3, b.cpp:3"]),
    ("static functions, templates and trailing return types",
     "static int Pick(int) { return 0; }\nnamespace {\ntemplate <typename T>\nT Wrap(T v) { return v; }\n}\n",
     "static int Pick(long) { return 1; }\nnamespace { auto Wrap(int v) -> int { return v; } }\n",
     ["internal function Pick is defined", "internal function Wrap is defined"]),
    ("internal classes and variables, which fail only once batches meet",
     "namespace {\nstruct State { int n; };\nconst bool kRegistered = [] { return true; }();\n}\n",
     "namespace {\nenum class State { A };\nconstexpr int kRegistered{3};\n}\n",
     ["internal type State", "internal variable kRegistered"]),
    ("a using-directive, and a macro the next file uses",
     "#define HX_LIMIT 3\nnamespace hx { using namespace std::chrono; }\n",
     "int Limit() { return HX_LIMIT; }\n",
     ["'using namespace std::chrono' reaches", "macro HX_LIMIT is left defined and b.cpp uses the name"]),
    ("an internal function meeting another file's external one",
     "namespace hx {\nsize_t CheckIndex(int index, size_t size, bool allowEnd) { return 0; }\n}\n",
     "namespace hx {\nnamespace {\nsize_t CheckIndex(int index, size_t size) { return 1; }\n}\n}\n",
     ["internal function hx::CheckIndex of b.cpp:3 meets the function of that name defined in a.cpp:2"]),
    ("a using-declaration meeting a function of the same name",
     "namespace hx { using helpers::Bytes; }\n",
     "namespace hx { namespace { int Bytes(int n) { return n; } } }\n",
     ["internal using-declaration hx::Bytes"]),
    ("what stays each file's own",
     # members, qualified definitions, other namespaces, macro uses, literals, comments and strings
     "namespace hx {\nnamespace {\nstruct Helper { int Run(int) { return 1; } };\nint Twice(int v) { return v; }\n}\n"
     "int Widget::Run(int) { return 0; }\nTEST_F(Suite, Case) {}\nusing namespace std::string_literals;\n"
     "#define HX_ONLY_HERE 1\n#undef HX_ONLY_HERE\n}\n",
     "namespace hx::other {\nnamespace {\nint Twice(int v) { return v; }  // Run( {\n"
     "const char* kText = \"Twice(int) {\";\n}\n}\nint Widget::Twice(long) { return 0; }\nTEST_F(Suite, Other) {}\n"
     "namespace fs = std::filesystem;\nusing engine::Vector3;\n",
     []),
]


class CheckUnityTest(unittest.TestCase):
    def test_cases(self):
        for name, first, second, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                paths = []
                for file_name, text in (("a.cpp", first), ("b.cpp", second)):
                    paths.append(os.path.join(folder, file_name))
                    with open(paths[-1], "w", encoding="utf-8") as handle:
                        handle.write(text)
                run = subprocess.run([sys.executable, CHECK, "--group", *paths], cwd=folder,
                                     capture_output=True, text=True, check=False)
                reports = [line for line in run.stdout.splitlines() if line.startswith("group: ")]
                self.assertEqual(run.returncode, 1 if expected else 0, run.stdout + run.stderr)
                self.assertEqual(len(reports), len(expected), run.stdout)
                for fragment in expected:
                    self.assertTrue(any(fragment in line for line in reports), f"{fragment!r} in {run.stdout}")


if __name__ == "__main__":
    unittest.main()
