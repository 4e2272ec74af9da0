"""Building blocks of the UI templates the make_*.py generators write: rect anchors, objects,
components, references, and writing the JSON itself.

Standard library only. The generators import it as a sibling module (their folder is on the
module path when they run as scripts). Key order is part of the output, so keep it as it is.
"""
import json
import os


# ----------------------------------------------------------------------------- rects

def rect(amin, amax, pivot, pos, size):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


STRETCH = rect((0, 0), (1, 1), (.5, .5), (0, 0), (0, 0))


def centre(pos, size):
    return rect((.5, .5), (.5, .5), (.5, .5), pos, size)


def top(pos, size, pivot=(.5, 1)):
    return rect((.5, 1), (.5, 1), pivot, pos, size)


def bottom(pos, size, pivot=(.5, 0)):
    return rect((.5, 0), (.5, 0), pivot, pos, size)


def left(pos, size):
    return rect((0, .5), (0, .5), (0, .5), pos, size)


def inset(l, r, t, b):
    """Stretched over the parent with margins (the centre comes out as floats)."""
    return rect((0, 0), (1, 1), (.5, .5), ((l - r) / 2, (b - t) / 2), (-(l + r), -(t + b)))


def inset_even(d):
    """Stretched over the parent with the same margin all round (the centre stays (0, 0))."""
    return rect((0, 0), (1, 1), (.5, .5), (0, 0), (-2 * d, -2 * d))


# ----------------------------------------------------------------------------- objects

def node(name, r, comps=None, children=None, active=True, layer=None, scale=None):
    """An object with its keys in the order name, layer, active, rect, transform, components,
    children; layer and transform only when given."""
    n = {"name": name}
    if layer:
        n["layer"] = layer
    if not active:
        n["active"] = False
    n["rect"] = r
    if scale is not None:
        n["transform"] = {"scale": scale}
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def obj(name, r, components=(), children=(), active=True):
    """A "UI"-layer object with "active" after its rect."""
    o = {"name": name, "layer": "UI", "rect": r}
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


# ----------------------------------------------------------------------------- components

def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def image(color="#FFFFFFFF", sprite=None, radius=0, raycast=False, preserve=False):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = {"asset": sprite}
    if radius:
        f["cornerRadius"] = radius
    if preserve:
        f["preserveAspect"] = True
    return {"type": "Image", "fields": f}


def text(t, size, color="#FFFFFFFF", align="MiddleCenter", bold=True, auto=True, minsize=16, wrap=False):
    f = {"text": t, "fontSize": size, "bold": bold, "alignment": align, "color": color,
         "enableWordWrapping": wrap, "raycastTarget": False}
    if auto:
        f.update({"enableAutoSizing": True, "fontSizeMin": minsize, "fontSizeMax": size})
    return {"type": "Text", "fields": f}


def caption(t, size, align="MiddleCenter", color="#FFFFFFFF", bold=True, auto=None, wrap=False):
    """text() with the alignment first; auto is the smallest autosized font size, None for a
    fixed size."""
    return text(t, size, color, align, bold, auto=bool(auto), minsize=auto, wrap=wrap)


def button(target):
    return {"type": "Button", "fields": {"targetGraphic": ref(target, "Image")}}


def canvas(order, override=False):
    f = {"sortingOrder": order}
    if override:
        f["overrideSorting"] = True
    return {"type": "Canvas", "fields": f}


def scaler(w=900, h=1600):
    return {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [w, h], "matchWidthOrHeight": 0.5}}


# ----------------------------------------------------------------------------- files

def write_json(path, tree):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(tree, f, ensure_ascii=False, indent=1)
        f.write("\n")
