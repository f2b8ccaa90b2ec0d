"""What the build's generators share: a generated file is rewritten only when
its text changes, so that a new configuration or an unchanged table compiles
nothing again. A failed write raises, and the generator fails with it."""


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
