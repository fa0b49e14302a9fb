#!/usr/bin/env python3
"""Draws stand-in pictures for every picture address of the demonstration catalog,
news, article and companion-app documents, so screenshot runs can show covers,
heroes, galleries and figures: TARNWICK_MEDIA=DIR tarnwick --shots OUT NAME.

    make_demo_media.py DIR [PREFIX]

With PREFIX only the pictures whose path starts with it are written: the
companion apps', the products', the news' and the articles' pictures are kept
in assets/fixtures (the mirror of the shots tests, also served by
`fake-service --demo`) with `make_demo_media.py assets/fixtures media/apps`,
`... media/products`, `... media/news`, `... media/articles` and `... media/emoji`;
the video host's preview pictures of the catalog's videos with `... vi`.

The catalog's pictures (covers, heroes, gallery pictures and their thumbnails,
checklist heroes) and the news' and articles' covers, pictures and figures are
scenes drawn by product_scenes.py through ImageMagick.
Every other picture is drawn here as a PNG (a diagonal gradient in a colour
taken from its address, with a few horizon bands), so nothing is copied from
anywhere; with ImageMagick installed it is then written in the format its
extension names, since some readers (the cover blur) go by the extension.
"""
import hashlib
import json
import re
import shutil
import struct
import subprocess
import sys
import zlib
from pathlib import Path
from urllib.parse import urlsplit, unquote

import product_scenes

HERE = Path(__file__).resolve().parents[2]
CATALOG = HERE / "assets/fixtures/catalog.json"
SOURCES = [
    CATALOG,
    HERE / "src/news/fixtures/news.json",
    HERE / "src/articles/fixtures/articles.json",
    HERE / "src/articles/fixtures/article-bodies.json",
    HERE / "src/apps/fixtures/apps.json",
    *sorted((HERE / "tools/fake-service/reading").rglob("*.json")),
]


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    head = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")


def picture(url, width, height):
    # A thumbnail takes the colours of the picture it stands for.
    digest = hashlib.sha256(url.replace("-thumb", "").encode()).digest()
    base = [digest[0], digest[1], digest[2]]
    horizon = height * (0.45 + digest[3] / 255 * 0.2)
    def pixel(x, y):
        t = (x / width + y / height) / 2
        out = []
        for c in base:
            v = c * (0.35 + 0.65 * t)
            if y > horizon:  # ground: darker bands
                v *= 0.55 + 0.1 * ((int(y - horizon) // 14) % 2)
            out.append(max(0, min(255, int(v))))
        return out
    return png(width, height, pixel)


def addresses():
    found = set()
    pattern = re.compile(r"https?://[^\"'\s<>]+?\.(?:jpg|jpeg|png|gif|webp)(?:\?[^\"'\s<>]*)?", re.I)
    for source in SOURCES:
        found.update(pattern.findall(source.read_text(encoding="utf-8")))
    found.update(video_previews())
    return sorted(found)


CONVERT = shutil.which("convert-im6.q16") or shutil.which("magick")

# Pixel sizes and encoder quality of the catalog's pictures: heroes fill the
# product page's header across a wide window, covers a catalog card (286
# high), gallery pictures the showcase's viewer.
SIZES = {"hero": (1600, 900, 72), "cover": (800, 450, 78), "gallery": (1280, 720, 74),
         "thumb": (320, 180, 74), "checklist": (960, 540, 76)}


# The address of a video's preview picture on the video host; the mirror keeps
# it under its path, vi/{id}/mqdefault.jpg.
PREVIEW = "https://img.youtube.com/vi/{}/mqdefault.jpg"


def video_previews():
    """Preview address -> (product, index) for every video of the catalog."""
    found = {}
    for product in json.loads(CATALOG.read_text(encoding="utf-8"))["products"]:
        for i, video in enumerate(product.get("videos") or []):
            if video.get("youtube"):
                found[PREVIEW.format(video["youtube"])] = (product, i)
    return found


def catalog_pictures():
    """Address (without its query) -> (product, role, index) for the catalog's pictures."""
    found = {}
    for product in json.loads(CATALOG.read_text(encoding="utf-8"))["products"]:
        media = product.get("media") or {}
        def put(url, role, index):
            if url:
                found[url.split("?")[0]] = (product, role, index)
        put(media.get("cover"), "cover", 0)
        for i, url in enumerate(media.get("heroes") or []):
            put(url, "hero", i)
        for i, shot in enumerate(media.get("gallery") or []):
            put(shot.get("full"), "gallery", i + 1)
            put(shot.get("thumb"), "thumb", i + 1)
        for i, checklist in enumerate(product.get("checklists") or []):
            put(checklist.get("hero"), "checklist", i)
    return found


# News posts and articles get scenes too, each of one catalog product picked
# from its address, sized for the news band, the article cover and the viewers.
READING_SIZES = {"cover": (960, 540, 72), "full": (1280, 720, 70), "thumb": (320, 180, 72)}


def news_subjects():
    """News post id -> the key of the product it is about, from the demo feeds."""
    found = {}
    for source in SOURCES:
        if "news" not in source.name:
            continue
        try:
            posts = json.loads(source.read_text(encoding="utf-8")).get("news") or []
        except (ValueError, AttributeError):
            continue
        for post in posts:
            subject = post.get("subject") or {}
            if isinstance(post, dict) and post.get("id") and subject.get("type") == "product":
                found[str(post["id"])] = subject.get("key")
    return found


NEWS_SUBJECTS = news_subjects()


def reading_scene(url, products):
    """(product, role, index, size) of a news or article picture, or None for the others."""
    parts = [p for p in urlsplit(url).path.split("/") if p]
    if len(parts) < 4 or parts[1] not in ("news", "articles") or parts[2] == "authors":
        return None
    name = parts[-1].rsplit(".", 1)[0]
    # A post or article about a product shows that product; the others one picked from the address.
    subject = NEWS_SUBJECTS.get(parts[2])
    named = [p for p in products if p["slug"] == subject or p["slug"] in parts[2].split("-")]
    digest = hashlib.sha256(parts[2].encode()).digest()
    product = named[0] if named else products[digest[0] % len(products)]
    index = int(hashlib.sha256(name.replace("-thumb", "").encode()).hexdigest(), 16) % 7
    role = "cover" if name == "cover" else "thumb" if name.endswith("-thumb") else "full"
    return product, index, READING_SIZES[role]


def emoji(url, target, convert):
    """A 72-pixel round face in a colour of its address; a GIF pulses over four frames."""
    digest = hashlib.sha256(url.split("?")[0].lower().encode()).digest()
    colour = "#%02x%02x%02x" % (96 + digest[0] % 160, 96 + digest[1] % 160, 64 + digest[2] % 128)
    def frame(r):
        return ["(", "-size", "72x72", "xc:none", "-fill", colour, "-stroke", "#00000055", "-strokewidth", "3",
                "-draw", f"circle 36,36 36,{36 - r}", "-fill", "#ffffffcc", "-stroke", "none",
                "-draw", f"circle 26,28 26,{28 - r // 6}", "-draw", f"circle 46,28 46,{28 - r // 6}",
                "-fill", "none", "-stroke", "#3a2a1a", "-strokewidth", "4",
                "-draw", f"arc {36 - r // 2},{36} {36 + r // 2},{36 + r // 2} 20,160", ")"]
    if target.suffix.lower() == ".gif":
        args = [convert, "-dispose", "background", "-delay", "18"]
        for r in (30, 32, 34, 32):
            args += frame(r)
        args += ["-loop", "0", str(target)]
    else:
        args = [convert, *frame(32)[1:-1], str(target)]
    subprocess.run(args, check=True)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make_demo_media.py DIR [PREFIX]")
    root = Path(sys.argv[1])
    prefix = sys.argv[2].strip("/") + "/" if len(sys.argv) == 3 else ""
    written = 0
    scenes = catalog_pictures()
    previews = video_previews()
    products = [p for p in json.loads(CATALOG.read_text(encoding="utf-8"))["products"] if p.get("media")]
    for url in addresses():
        parts = [unquote(p) for p in urlsplit(url).path.split("/") if p]
        if not parts or any(p == ".." or "\\" in p or ":" in p for p in parts):
            continue
        if not "/".join(parts).startswith(prefix):
            continue
        written += 1
        target = root.joinpath(*parts)
        target.parent.mkdir(parents=True, exist_ok=True)
        if url.split("?")[0] in scenes:
            if not CONVERT:
                sys.exit("the catalog's pictures need ImageMagick (convert-im6.q16 or magick)")
            product, role, index = scenes[url.split("?")[0]]
            width, height, quality = SIZES[role]
            # A thumbnail is its gallery picture, smaller.
            product_scenes.render(product, index, "gallery" if role == "thumb" else role, width, height, target,
                                  CONVERT, quality)
            continue
        if url in previews:
            if not CONVERT:
                sys.exit("the video previews need ImageMagick (convert-im6.q16 or magick)")
            # A scene of the video's product, each video another view of it
            # (past the gallery's pictures, so no preview repeats one).
            product, index = previews[url]
            product_scenes.render(product, 8 + index, "gallery", 320, 180, target, CONVERT, 74)
            continue
        reading = reading_scene(url, products)
        if reading and CONVERT and target.suffix.lower() in (".jpg", ".jpeg", ".webp", ".png"):
            product, index, (width, height, quality) = reading
            product_scenes.render(product, index, "gallery", width, height, target, CONVERT, quality)
            continue
        if parts[1:2] == ["emoji"] and CONVERT:
            emoji(url, target, CONVERT)
            continue
        small = "thumb" in parts[-1] or "avatar" in url
        if parts[-1].startswith("icon.") or parts[2:3] == ["authors"]:  # app icons and author pictures are square
            data = picture(url, 128, 128)
        else:
            data = picture(url, 320 if small else 640, 180 if small else 360)
        if target.suffix.lower() != ".png" and CONVERT:
            subprocess.run([CONVERT, "png:-", str(target)], input=data, check=True)
        else:
            target.write_bytes(data)
    print(f"{written} pictures under {root}")


if __name__ == "__main__":
    main()
