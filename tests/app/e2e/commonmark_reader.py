"""Markdown read back as HTML by cmark-gfm (the library the converter's own tests read its output
back with), to see what a CommonMark reader makes of a saved file."""

import ctypes
import ctypes.util

_CMARK = ctypes.CDLL(ctypes.util.find_library("cmark-gfm") or "libcmark-gfm.so")
_CMARK.cmark_markdown_to_html.restype = ctypes.c_void_p
_CMARK.cmark_markdown_to_html.argtypes = [ctypes.c_char_p, ctypes.c_size_t, ctypes.c_int]
_LIBC = ctypes.CDLL(None)
_LIBC.free.argtypes = [ctypes.c_void_p]

_CMARK_OPT_DEFAULT = 0


def as_html(markdown):
    source = markdown.encode("utf-8")
    html = _CMARK.cmark_markdown_to_html(source, len(source), _CMARK_OPT_DEFAULT)
    try:
        return ctypes.string_at(html).decode("utf-8")
    finally:
        _LIBC.free(html)
