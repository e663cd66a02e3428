-- Which revision of the demo's scripts runs: this file comes with the demo's update area and replaces
-- the packaged one (revision 1), so a server that sees 2 knows the hot update reached the scripts.
DemoRevision = 2
