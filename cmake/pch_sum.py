# pch_sum.py <header.pch> <compiler> <argument...>: writes <header.pch>.sum, a
# digest of what the precompiled header was made of, with the clone's folder
# (CCACHE_BASEDIR) left out: the compiler (its size and time, as the cache
# itself sees it), the arguments, and every file the compile read (its name and
# bytes), from the dependency file of the compile. Without a dependency file,
# or with a file of it gone, nothing is written, and the cache hashes the
# header itself.
import hashlib
import os
import sys


def deps(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read().replace("\\\n", " ")
    _, _, rest = text.partition(": ")
    names, word, escaped = [], "", False
    for ch in rest:
        if escaped:
            word += ch
            escaped = False
        elif ch == "\\":
            escaped = True
        elif ch.isspace():
            if word:
                names.append(word)
            word = ""
        else:
            word += ch
    if word:
        names.append(word)
    return names


def main():
    out, compiler, args = sys.argv[1], sys.argv[2], sys.argv[3:]
    root = os.environ.get("CCACHE_BASEDIR", "").rstrip("/")
    build = os.getcwd()

    def canon(text):
        if build:
            text = text.replace(build, "@build")
        return text.replace(root, "@root") if root else text

    depfile = next((args[i + 1] for i, a in enumerate(args[:-1]) if a == "-MF"), None)
    if depfile is None or not os.path.exists(depfile):
        return 0
    digest = hashlib.sha256()
    real = os.path.realpath(compiler) if os.sep in compiler else compiler
    st = os.stat(real) if os.path.exists(real) else None
    digest.update(canon(real).encode())
    digest.update(b"%d %d\n" % ((st.st_size, st.st_mtime_ns) if st else (0, 0)))
    for arg in args:
        digest.update(canon(arg).encode("utf-8", "surrogateescape") + b"\0")
    for name in deps(depfile):
        digest.update(canon(os.path.abspath(name)).encode("utf-8", "surrogateescape") + b"\0")
        try:
            with open(name, "rb") as f:
                digest.update(hashlib.sha256(f.read()).digest())
        except OSError:
            # a file the compile read is gone (a header served from the cache
            # names another clone's): the cache hashes the header itself
            return 0
    tmp = out + ".sum.tmp"
    with open(tmp, "w") as f:
        f.write(digest.hexdigest() + "\n")
    os.replace(tmp, out + ".sum")
    return 0


sys.exit(main())
