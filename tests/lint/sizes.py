#!/usr/bin/env python3
"""Finds the game's C++ files over 400 lines and its functions over 80, one line a fault
("file:line: ..."), as the compilers write them. A function is a brace block opened outside
every other function's body after a parameter list; the lambdas and blocks inside it count
as its own lines. Strings, characters and comments are read past. Usage: sizes.py FILE..."""
import re
import sys

LONGEST_FILE = 400
LONGEST_FUNCTION = 80
CONTROL = re.compile(r"\b(if|for|while|switch|catch|do|else|try)\b[^;{}]*$")


def code_only(text):
    """The text with strings, characters and comments blanked, lines kept."""
    out = []
    i = 0
    n = len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            end = i + 2 if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (j + 1 - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def faults(path):
    text = open(path, encoding="utf-8").read()
    found = []
    lines = text.count("\n")
    if lines > LONGEST_FILE:
        found.append(f"{path}:1: {lines} lines, more than {LONGEST_FILE}: split it by purpose")
    code = code_only(text)
    depth = 0
    function_depth = None
    start_line = 0
    since = ""  # what came since the last ; { or } outside a function
    line = 1
    for c in code:
        if c == "\n":
            line += 1
        if c == "{":
            header = since.strip()
            if function_depth is None and re.search(r"\)[^()]*$", header) and not CONTROL.search(header):
                function_depth = depth
                start_line = line
                name = re.search(r"([~\w:]+(?:<[^()]*>)?)\s*\([^()]*(?:\([^()]*\)[^()]*)*\)[^()]*$", header)
                function_name = name.group(1) if name else "a function"
            depth += 1
            since = ""
        elif c == "}":
            depth -= 1
            if function_depth is not None and depth == function_depth:
                length = line - start_line + 1
                if length > LONGEST_FUNCTION:
                    found.append(f"{path}:{start_line}: {function_name} is {length} lines, more than "
                                 f"{LONGEST_FUNCTION}: split it into steps")
                function_depth = None
            since = ""
        elif c == ";":
            since = ""
        else:
            since += c
    return found


def main():
    all_faults = [fault for path in sys.argv[1:] for fault in faults(path)]
    for fault in all_faults:
        print(fault, file=sys.stderr)
    if all_faults:
        return 1
    print(f"{len(sys.argv) - 1} C++ files within {LONGEST_FILE} lines, their functions within {LONGEST_FUNCTION}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
