--------------路径文件--------------
module('Excl_path', package.seeall)

Excl_path=
{
[10001] = 4,
[10002] = 1,
[9999] = 0
}
