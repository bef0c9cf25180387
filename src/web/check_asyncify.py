#!/usr/bin/python3
"""Checks the browser build's Asyncify instrumentation: only the functions on a path to a wait
(a dialog, a frame, a sleep) are instrumented, and every such path is. The build fails when a
function can reach a wait but is not instrumented, naming it, so a new waiting path cannot be
missed silently.

Usage: check_asyncify.py WASM SYMBOLS ADD_LIST NEVER_WAITS_LIST STAMP [--suggest]

  WASM              the linked program (index.wasm)
  SYMBOLS           its symbol map (--emit-symbol-map): index:name per line
  ADD_LIST          the functions instrumented on purpose: they wait through a pointer
                    (a virtual call to the page's dialogs), which the analysis of direct calls
                    cannot see
  NEVER_WAITS_LIST  functions that call through a pointer of a type some waiting function has,
                    reviewed: the calls never reach a wait
  STAMP             written when the check passes
  --suggest         prints every function the check would ask for, at once, and exits

What is checked, on the program as linked:
  - a function that calls a waiting import or an instrumented function directly is
    instrumented itself;
  - a function of the program's own code that calls through a pointer of a type some
    instrumented function in the table has is instrumented, or listed as never waiting.
"""
import fnmatch
import re
import subprocess
import sys


# Imports that wait besides the EM_ASYNC_JS ones (named __asyncjs__*): emscripten's own (a sync
# of a persistent file system waits for the browser's storage).
WAITING_IMPORTS = {"fd_sync", "emscripten_sleep", "emscripten_wget", "emscripten_wget_data",
                   "emscripten_idb_load", "emscripten_idb_store", "emscripten_idb_delete",
                   "emscripten_idb_exists", "SDL_Delay", "_emval_await", "_dlopen_js"}

# The program's own code: only it calls the host's interfaces through pointers. Library code calls
# through pointers too (streams, printf), but never into the program's waiting functions.
OWN_CODE = ("orv::", "orvweb::", "plat::", "main", "orvalis_")


def read_list(path):
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def signature(text):
    params = re.findall(r"\(param (?:\$\S+ )?([^()]*)\)", text)
    results = re.findall(r"\(result ([^()]*)\)", text)
    return (" ".join(params).split(), " ".join(results).split())


def main():
    wasm, symbols, add_list, never_list, stamp = [a for a in sys.argv[1:] if a != "--suggest"][:5]
    text = subprocess.run(["wasm-dis", wasm], check=True, capture_output=True,
                          text=True).stdout
    names = {}
    with open(symbols, encoding="utf-8") as f:
        for line in f:
            index, _, name = line.rstrip("\n").partition(":")
            # The map escapes characters as \XX (hex): "orv::Game::ZoomIn\28\29".
            names[int(index)] = re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)),
                                       name)

    types = {}
    for name, body in re.findall(r"^ \(type \$(\S+) \(func(.*)\)\)$", text, re.M):
        types[name] = tuple(map(tuple, signature(body)))

    imports = []  # (wasm-dis name, import name)
    for field, local in re.findall(r'^ \(import "[^"]*" "([^"]*)" \(func \$(\S+)', text, re.M):
        imports.append((local, field))
    waiting_imports = {local for local, field in imports
                       if field.startswith("__asyncjs__") or field in WAITING_IMPORTS}
    index_of = {local: i for i, (local, _) in enumerate(imports)}

    state_export = re.search(r'^ \(export "asyncify_get_state" \(func \$(\S+)\)\)', text, re.M)
    if not state_export:
        print("check_asyncify: the program has no Asyncify", file=sys.stderr)
        return 1

    functions = {}  # wasm-dis name -> (signature, body)
    chunks = re.split(r"^ \(func \$", text, flags=re.M)
    for n, chunk in enumerate(chunks[1:]):
        header, _, body = chunk.partition("\n")
        local = header.split()[0]
        index_of[local] = len(imports) + n
        functions[local] = (tuple(map(tuple, signature(header))), body)
    state_body = functions[state_export.group(1)][1]
    state_global = re.search(r"global\.get \$(\S+?)\)", state_body).group(1)
    state_read = re.compile(r"global\.get \$" + re.escape(state_global) + r"\)")
    runtime = set()
    for export in re.findall(r'^ \(export "asyncify_[a-z_]+" \(func \$(\S+)\)\)', text, re.M):
        runtime.add(export)

    def name(local):
        return names.get(index_of.get(local, -1), local)

    instrumented = {f for f, (_, body) in functions.items()
                    if f not in runtime and state_read.search(body)}
    table = set()
    for elems in re.findall(r"^ \(elem [^$]*((?:\$\S+ ?)+)\)$", text, re.M):
        table.update(e.lstrip("$") for e in elems.split())
    waiting_types = {functions[f][0] for f in instrumented if f in table}

    never = set(read_list(never_list))
    added_patterns = read_list(add_list)

    def added(f):
        return any(fnmatch.fnmatchcase(name(f), p) for p in added_patterns)

    calls = {f: {c for c in re.findall(r"\(call \$(\S+?)[\s)]", body)}
             for f, (_, body) in functions.items()}
    through = {f: {t for t in re.findall(r"\(call_indirect (?:\$\S+ )?\(type \$(\S+?)\)", body)
                   if types.get(t) in waiting_types}
               for f, (_, body) in functions.items()}
    if "--suggest" in sys.argv:
        # Every function the rules below would ask for, at once: the pointer calls not yet
        # reviewed count as waiting.
        pointers = {f for f in functions
                    if through[f] and name(f).startswith(OWN_CODE) and name(f) not in never}
        needed = set(instrumented) | {f for f in functions if added(f)} | pointers
        grew = True
        while grew:
            grew = False
            for f in functions:
                if f not in needed and f not in runtime and \
                        calls[f] & (needed | waiting_imports):
                    needed.add(f)
                    grew = True
        for f in sorted((needed - instrumented) | {f for f in pointers if not added(f)}, key=name):
            print(("pointer  " if f in pointers else "direct   ") + name(f))
        return 0
    problems = []
    for f, (_, body) in functions.items():
        if f in runtime:
            continue
        direct = {c for c in calls[f] if c in waiting_imports or c in instrumented}
        if direct and f not in instrumented:
            problems.append("%s calls %s, which may wait: add it to %s" %
                            (name(f), ", ".join(sorted(name(c) for c in direct)), add_list))
            continue
        # Only a listed function waits through its pointer calls: Asyncify instruments the
        # others' pointer calls as if they never wait, instrumented or not.
        if through[f] and name(f).startswith(OWN_CODE) and not added(f) and \
                name(f) not in never:
            problems.append("%s calls through a pointer that may reach a wait: add it to %s, "
                            "or to %s once checked that it never waits" %
                            (name(f), add_list, never_list))
    known = {name(f) for f in functions}
    unmatched = [p for p in added_patterns if not any(fnmatch.fnmatchcase(k, p) for k in known)]
    for listed in sorted(set(unmatched) | (never - known)):
        print("check_asyncify: warning: %s names no function of the program" % listed,
              file=sys.stderr)
    if problems:
        for p in problems:
            print("check_asyncify: " + p, file=sys.stderr)
        return 1
    print("Asyncify: %d of %d functions instrumented" % (len(instrumented), len(functions)))
    with open(stamp, "w", encoding="utf-8") as f:
        f.write("%d of %d functions instrumented\n" % (len(instrumented), len(functions)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
