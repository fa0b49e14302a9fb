/*
 * Splits an SVG into drawable layers and applies a mask picture to a layer's pixels. split_masks
 * reads the document into a Node tree, maps mask ids to their nodes, finds the elements that refer
 * to one and writes new documents from copies. The map and the finds hold pointers into that one
 * tree, so it must stay unchanged and in place until the last layer is written. apply_mask works
 * on images alone, so the documents have to be rendered before it.
 */
#include "ui/render/svg_masks.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cstdint>
#include <map>

namespace ui::render {
namespace {

struct Node {
  QString name;  // empty for text
  QXmlStreamAttributes attributes;
  QString text;
  std::vector<Node> children;
};

std::optional<Node> read_tree(const QByteArray& document) {
  QXmlStreamReader reader(document);
  reader.setNamespaceProcessing(false);  // xmlns declarations stay plain attributes, written back as read
  Node root;
  // The chain of open elements, as pointers into their parents' vectors. A push can move earlier
  // siblings, but those are closed by then and off the chain; an open element is the last child,
  // and its parent gets no new one until it ends.
  std::vector<Node*> open{&root};
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::StartElement:
        open.back()->children.push_back(Node{reader.qualifiedName().toString(), reader.attributes(), {}, {}});
        open.push_back(&open.back()->children.back());
        break;
      case QXmlStreamReader::EndElement:
        open.pop_back();
        break;
      case QXmlStreamReader::Characters:
        if (!reader.isWhitespace()) open.back()->children.push_back(Node{{}, {}, reader.text().toString(), {}});
        break;
      default:
        break;
    }
  }
  // `root` is just a holder around the document element. A parse error throws away what was read
  // so far, so a truncated document gives nothing rather than half a tree.
  if (reader.hasError() || root.children.size() != 1) return std::nullopt;
  return std::move(root.children.front());
}

void write_node(QXmlStreamWriter& out, const Node& node) {
  if (node.name.isEmpty()) {
    out.writeCharacters(node.text);
    return;
  }
  out.writeStartElement(node.name);
  out.writeAttributes(node.attributes);
  for (const auto& child : node.children) write_node(out, child);
  out.writeEndElement();
}

QByteArray write_tree(const Node& root) {
  QByteArray bytes;
  QXmlStreamWriter out(&bytes);
  write_node(out, root);
  return bytes;
}

// The id of url(#id), or empty.
QString mask_reference(const Node& node) {
  const auto value = node.attributes.value(QStringLiteral("mask")).trimmed();
  if (!value.startsWith(QStringLiteral("url(")) || !value.endsWith(u')')) return {};
  // For `url(#a)`, 7 characters long, this takes 2 from position 4, leaving `#a`, and the result
  // is `a`. A quoted or external reference does not start with # and counts as no mask.
  const auto inner = value.mid(4, value.size() - 5).trimmed();
  if (!inner.startsWith(u'#')) return {};
  return inner.mid(1).trimmed().toString();
}

Node without_attribute(const Node& node, const QString& name) {
  Node copy = node;
  copy.attributes.clear();
  for (const auto& a : node.attributes)
    if (a.qualifiedName() != name) copy.attributes.append(a);
  return copy;
}

Node shell(const Node& node) { return Node{node.name, node.attributes, {}, {}}; }

void collect_masks(const Node& node, std::map<QString, const Node*>& masks) {
  for (const auto& child : node.children) {
    if (child.name == QStringLiteral("mask")) {
      const auto id = child.attributes.value(QStringLiteral("id")).toString();
      // Elements without a mask reference look up the empty id, so an empty key here would make
      // them count as masked. With duplicate ids emplace keeps the first in document order.
      if (!id.isEmpty()) masks.emplace(id, &child);
    } else {
      collect_masks(child, masks);
    }
  }
}

struct Found {
  std::vector<const Node*> ancestors;  // from the root's child down, the element excluded
  const Node* element = nullptr;
  const Node* mask = nullptr;
};

void find_masked(const Node& node, const std::map<QString, const Node*>& masks, std::vector<const Node*>& path,
                 std::vector<Found>& found) {
  for (const auto& child : node.children) {
    if (child.name.isEmpty() || child.name == QStringLiteral("mask")) continue;
    if (auto it = masks.find(mask_reference(child)); it != masks.end()) {
      // The path is copied, since the walk goes on changing it. The search stops at this element:
      // what lies inside it travels with its layer.
      found.push_back({path, &child, it->second});
      continue;
    }
    path.push_back(&child);
    find_masked(child, masks, path, found);
    path.pop_back();
  }
}

// The tree without masks and without the elements that use them.
Node without_masked(const Node& node, const std::map<QString, const Node*>& masks) {
  Node copy = shell(node);
  for (const auto& child : node.children) {
    if (child.name == QStringLiteral("mask") || masks.contains(mask_reference(child))) continue;
    copy.children.push_back(without_masked(child, masks));
  }
  return copy;
}

// A group that moves its content by the element's transform, or the content itself.
Node in_transform(const Node& element, Node content) {
  const auto transform = element.attributes.value(QStringLiteral("transform"));
  if (transform.isEmpty()) return content;
  Node group{QStringLiteral("g"), {}, {}, {}};
  group.attributes.append(QStringLiteral("transform"), transform.toString());
  group.children.push_back(std::move(content));
  return group;
}

}  // namespace

std::optional<SvgLayers> split_masks(const QByteArray& document) {
  if (!document.contains("mask")) return std::nullopt;
  auto root = read_tree(document);
  if (!root) return std::nullopt;
  std::map<QString, const Node*> masks;
  collect_masks(*root, masks);
  std::vector<Found> found;
  std::vector<const Node*> path;
  find_masked(*root, masks, path, found);
  if (found.empty()) return std::nullopt;

  const Node rest = without_masked(*root, masks);
  SvgLayers layers{write_tree(rest), {}};
  // Gradients and other definitions stay reachable from every layer.
  std::vector<Node> definitions;
  for (const auto& child : rest.children)
    if (child.name == QStringLiteral("defs")) definitions.push_back(child);

  for (const auto& f : found) {
    Node element = without_attribute(*f.element, QStringLiteral("mask"));
    // Wraps from the inside out: with ancestors a, b the element goes into b, then b into a. The
    // shells keep the ancestors' attributes, so their transforms and inherited properties still
    // act, while siblings stay out.
    for (auto it = f.ancestors.rbegin(); it != f.ancestors.rend(); ++it) {
      Node parent = shell(**it);
      parent.children.push_back(std::move(element));
      element = std::move(parent);
    }
    Node element_doc = shell(*root);
    element_doc.children = definitions;
    element_doc.children.push_back(std::move(element));

    // The mask's content is in the user space of the element that uses it:
    // every transform above the element, then the element's own.
    // Its properties come from the mask element (and the root), not from the element.
    Node content{QStringLiteral("g"), {}, {}, f.mask->children};
    for (const auto& a : f.mask->attributes) {
      static const QStringList region{"id", "x", "y", "width", "height", "maskUnits", "maskContentUnits"};
      if (!region.contains(a.qualifiedName().toString())) content.attributes.append(a);
    }
    // Innermost first: with ancestors a, b the nesting ends as a(b(element(content))), the order
    // in which the transforms act on the element itself.
    content = in_transform(*f.element, std::move(content));
    for (auto it = f.ancestors.rbegin(); it != f.ancestors.rend(); ++it)
      content = in_transform(**it, std::move(content));
    Node mask_doc = shell(*root);
    mask_doc.children = definitions;
    mask_doc.children.push_back(std::move(content));

    layers.masked.push_back({write_tree(element_doc), write_tree(mask_doc)});
  }
  return layers;
}

void apply_mask(QImage& layer, const QImage& mask) {
  if (layer.size() != mask.size()) return;
  for (int y = 0; y < layer.height(); ++y) {
    // Both images must hold 32-bit pixels with alpha in the top byte and blue in the lowest; the
    // shifts below rely on it.
    auto* px = reinterpret_cast<std::uint32_t*>(layer.scanLine(y));
    const auto* m = reinterpret_cast<const std::uint32_t*>(mask.constScanLine(y));
    for (int x = 0; x < layer.width(); ++x) {
      // Premultiplied channels already carry the alpha: luminance × alpha.
      const std::uint32_t lum =
          (2125u * ((m[x] >> 16) & 0xff) + 7154u * ((m[x] >> 8) & 0xff) + 721u * (m[x] & 0xff) + 5000u) / 10000u;
      // The weights add up to 10000 and the 5000 rounds: opaque white gives 2555000 / 10000 = 255,
      // which leaves the layer unchanged, and black gives 0, which clears it.
      const std::uint32_t p = px[x];
      // Alpha is scaled along with the colours, so the pixel stays premultiplied. With lum 128 a
      // channel of 200 becomes (25600 + 127) / 255 = 100.
      auto scale = [&](int shift) { return ((((p >> shift) & 0xff) * lum + 127u) / 255u) << shift; };
      px[x] = scale(24) | scale(16) | scale(8) | scale(0);
    }
  }
}

}  // namespace ui::render
