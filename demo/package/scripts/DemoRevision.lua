-- Which revision of the demo's scripts runs: the package carries 1, the demo's update area 2, so a
-- server that sees 2 knows the hot update reached the scripts.
DemoRevision = 1
