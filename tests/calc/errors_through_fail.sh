#!/bin/sh
# errors_through_fail.sh FOLDER: the calculation's files give an error value
# through Fail (call_arguments.h), the one place that throws it; lists any
# hand-written throw left in FOLDER and fails.
found=$(grep -rn --include='*.cpp' --include='*.h' 'throw ErrorResult' "$1" | grep -v '/call_arguments\.h:')
[ -z "$found" ] && exit 0
echo "give these errors through Fail(...):"
echo "$found"
exit 1
