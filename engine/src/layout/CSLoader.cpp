/*
 * Turns layout files into node trees and timelines. A file name is resolved to a full path, its
 * text read and parsed through a cache, and the parsed tree walked by buildNode, which makes each
 * node, sets its properties, applies its layout rule, binds its handler and then builds its
 * children. Nested files go through buildFile back into buildNode, sharing one BuildContext that
 * carries the open files and the nearest handler owners. A problem is logged, and the affected
 * node is left out or built plain while the rest goes on; only a failed root makes the whole
 * result null.
 */
#include "engine/layout/CSLoader.h"

#include <map>

#include "engine/asset/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/layout/HandlerOwner.h"
#include "engine/layout/ReaderRegistry.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayerGradient.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Scale9Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

namespace qe {
namespace {

// --- parsed-file cache ----------------------------------------------------------------------------

struct CachedFile {
    // The exact text that `file` was parsed from, kept to notice when the content at the same path
    // has changed.
    std::string content;
    std::shared_ptr<const LayoutFile> file;
};

// Keyed by resolved full path, so two names that lead to the same path share an entry.
std::map<std::string, CachedFile>& fileCache() {
    static std::map<std::string, CachedFile> cache;
    return cache;
}

std::shared_ptr<const LayoutFile> parseCached(const std::string& key, std::string content,
                                              std::string_view nameForLog) {
    auto& cache = fileCache();
    // The caller has read the file already, so a hit saves the parsing, not the reading.
    if (auto it = cache.find(key); it != cache.end() && it->second.content == content) return it->second.file;
    LayoutParseResult parsed = parseLayoutFile(content, nameForLog);
    if (!parsed) {
        logError("layout \"%.*s\" is malformed (%s); not loaded", static_cast<int>(nameForLog.size()),
                 nameForLog.data(), parsed.error().describe().c_str());
        // Drops the parse of an earlier good text, so the entry never outlives a failed reload.
        cache.erase(key);
        return nullptr;
    }
    // Whoever still holds the older parse keeps it alive through its own shared_ptr.
    cache[key] = {std::move(content), *parsed};
    return *parsed;
}

// The parsed file at `path`, which `filename` resolved to.
std::shared_ptr<const LayoutFile> loadResolved(const std::string& path, std::string_view filename) {
    std::optional<std::string> content = FileUtils::getInstance().getStringFromFile(path);
    if (!content) {
        logWarning("layout \"%.*s\" cannot be read", static_cast<int>(filename.size()), filename.data());
        return nullptr;
    }
    return parseCached(path, std::move(*content), filename);
}

// The full path of a layout file, or empty (with one line) when it is nowhere.
std::string resolveLayout(std::string_view filename) {
    std::string path = FileUtils::getInstance().fullPathForFilename(filename);
    if (path.empty()) logWarning("layout \"%.*s\" not found", static_cast<int>(filename.size()), filename.data());
    return path;
}

// --- properties -----------------------------------------------------------------------------------

void applyTextEffects(Label* label, const LayoutTextData& t) {
    // Either value alone turns the outline on: a colour without a size gets size 2, a size without
    // a colour gets opaque black.
    if (t.outlineColor || t.outlineSize)
        label->enableOutline(t.outlineColor.value_or(Color4B{0, 0, 0, 255}), t.outlineSize.value_or(2.0f));
    // The shadow works the same way, with half-transparent black and an offset of 2, -2 as the
    // defaults.
    if (t.shadowColor || t.shadowOffset)
        label->enableShadow(t.shadowColor.value_or(Color4B{0, 0, 0, 160}), t.shadowOffset.value_or(Vec2{2, -2}));
}

void applyText(Label* label, const LayoutTextData& t) {
    if (t.font) label->setFontFile(*t.font);
    if (t.fontSize) label->setFontSize(*t.fontSize);
    if (t.color) label->setTextColor(*t.color);
    if (t.areaSize) label->setDimensions(t.areaSize->width, t.areaSize->height);
    if (t.hAlign) label->setHorizontalAlignment(*t.hAlign);
    if (t.vAlign) label->setVerticalAlignment(*t.vAlign);
    if (t.text) label->setString(*t.text);
    applyTextEffects(label, t);
}

// Font, size, colour and alignment, which text widgets and text fields take alike.
template <typename TextWidget>
void applyTextStyle(TextWidget* widget, const LayoutTextData& t) {
    // Absent values are skipped, so what the widget already has stays.
    if (t.font) widget->setFontName(*t.font);
    if (t.fontSize) widget->setFontSize(*t.fontSize);
    if (t.color) widget->setTextColor(*t.color);
    if (t.hAlign) widget->setTextHorizontalAlignment(*t.hAlign);
    if (t.vAlign) widget->setTextVerticalAlignment(*t.vAlign);
}

// What a node's class takes beyond the generic properties. Done before the generic ones, because
// a picture or a text gives the node its natural size, which a stored size then overrides.
void applyTypeProperties(Node* node, const LayoutNodeData& d) {
    // Separate tests instead of an else chain: a class that derives from several of the tested
    // ones gets the properties of each block.
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        // An empty picture name is ignored for sprites, nine-slices and progress timers, whereas
        // image views and loading bars below pass it on.
        if (d.picture && !d.picture->empty()) sprite->setPicture(*d.picture);
        if (d.flipX) sprite->setFlippedX(*d.flipX);
        if (d.flipY) sprite->setFlippedY(*d.flipY);
    }
    if (auto* nine = dynamic_cast<Scale9Sprite*>(node)) {
        if (d.picture && !d.picture->empty()) nine->setPicture(*d.picture);
        if (d.capInsets) nine->setCapInsets(*d.capInsets);
        if (d.scale9) nine->setScale9Enabled(*d.scale9);
        if (d.flipX) nine->setFlippedX(*d.flipX);
        if (d.flipY) nine->setFlippedY(*d.flipY);
    }
    if (auto* label = dynamic_cast<Label*>(node)) applyText(label, d.text);
    if (auto* gradient = dynamic_cast<LayerGradient*>(node)) {
        if (d.startColor) {
            // The stored colour carries alpha, but the gradient takes colour and opacity apart.
            gradient->setStartColor({d.startColor->r, d.startColor->g, d.startColor->b});
            gradient->setStartOpacity(d.startColor->a);
        }
        if (d.endColor) {
            gradient->setEndColor({d.endColor->r, d.endColor->g, d.endColor->b});
            gradient->setEndOpacity(d.endColor->a);
        }
        if (d.vector) gradient->setVector(*d.vector);
    }
    if (auto* timer = dynamic_cast<ProgressTimer*>(node)) {
        // createPlain gave the timer an empty sprite; a stored picture replaces it with a new one.
        if (d.picture && !d.picture->empty()) {
            Sprite* sprite = Sprite::create();
            sprite->setPicture(*d.picture);
            timer->setSprite(sprite);
        }
        if (d.radial) timer->setType(*d.radial ? ProgressTimer::Type::Radial : ProgressTimer::Type::Bar);
        if (d.midpoint) timer->setMidpoint(*d.midpoint);
        if (d.barChangeRate) timer->setBarChangeRate(*d.barChangeRate);
        if (d.reverse) timer->setReverseDirection(*d.reverse);
        if (d.percent) timer->setPercentage(*d.percent);
    }

    auto* widget = dynamic_cast<ui::Widget*>(node);
    // The remaining blocks are for widgets only.
    if (!widget) return;
    if (auto* button = dynamic_cast<ui::Button*>(node)) {
        if (d.scale9) button->setScale9Enabled(*d.scale9);
        if (d.capInsets) button->setCapInsets(*d.capInsets);
        // Called even when the layout names no pictures, with an empty name for each state it
        // leaves out.
        button->loadTextures(d.normal.value_or(""), d.pressed.value_or(""), d.disabled.value_or(""));
        if (d.pressedAction) button->setPressedActionEnabled(*d.pressedAction);
        if (d.zoomScale) button->setZoomScale(*d.zoomScale);
        applyText(button->getTitleRenderer(), d.title);
    }
    if (auto* image = dynamic_cast<ui::ImageView*>(node)) {
        if (d.scale9) image->setScale9Enabled(*d.scale9);
        if (d.capInsets) image->setCapInsets(*d.capInsets);
        if (d.picture) image->loadTexture(*d.picture);
    }
    if (auto* text = dynamic_cast<ui::Text*>(node)) {
        const LayoutTextData& t = d.text;
        applyTextStyle(text, t);
        if (t.areaSize) text->setTextAreaSize(*t.areaSize);
        if (t.text) text->setString(*t.text);
        // Text widgets have no outline or shadow step of their own here; the label that draws them
        // takes the effects.
        applyTextEffects(text->getVirtualRenderer(), t);
    }
    if (auto* field = dynamic_cast<ui::TextField*>(node)) {
        const LayoutTextData& t = d.text;
        applyTextStyle(field, t);
        if (d.placeholderColor) field->setPlaceHolderColor(*d.placeholderColor);
        if (d.placeholder) field->setPlaceHolder(*d.placeholder);
        // A stored length also switches the limit on; without one the field keeps its own setting.
        if (d.maxLength) {
            field->setMaxLengthEnabled(true);
            field->setMaxLength(*d.maxLength);
        }
        if (d.password) field->setPasswordEnabled(*d.password);
        // Set last, so the limit and the password mode are in place when the text arrives.
        if (t.text) field->setString(*t.text);
    }
    if (auto* panel = dynamic_cast<ui::Layout*>(node)) {
        if (d.backgroundType) panel->setBackGroundColorType(*d.backgroundType);
        if (d.backgroundColor) {
            panel->setBackGroundColor(*d.backgroundColor);
            // Without an end colour the start colour is used twice, which makes a gradient panel
            // look even.
            panel->setBackGroundColor(*d.backgroundColor, d.backgroundEndColor.value_or(*d.backgroundColor));
        } else if (d.backgroundEndColor) {
            // Only the end is stored, so the panel's current start colour is passed back
            // unchanged.
            panel->setBackGroundColor(panel->getBackGroundStartColor(), *d.backgroundEndColor);
        }
        if (d.backgroundOpacity) panel->setBackGroundColorOpacity(*d.backgroundOpacity);
        if (d.backgroundVector) panel->setBackGroundColorVector(*d.backgroundVector);
        if (d.scale9) panel->setBackGroundImageScale9Enabled(*d.scale9);
        if (d.backgroundImage) panel->setBackGroundImage(*d.backgroundImage);
        if (d.capInsets) panel->setBackGroundImageCapInsets(*d.capInsets);
        if (d.clipping) panel->setClippingEnabled(*d.clipping);
    }
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(node)) {
        if (d.direction) scroll->setDirection(*d.direction);
        if (d.bounce) scroll->setBounceEnabled(*d.bounce);
        if (d.inertia) scroll->setInertiaScrollEnabled(*d.inertia);
    }
    if (auto* pages = dynamic_cast<ui::PageView*>(node)) {
        if (d.scrollThreshold) pages->setCustomScrollThreshold(*d.scrollThreshold);
    }
    if (auto* bar = dynamic_cast<ui::LoadingBar*>(node)) {
        if (d.picture) bar->loadTexture(*d.picture);
        if (d.barFromRight)
            bar->setDirection(*d.barFromRight ? ui::LoadingBar::Direction::Right : ui::LoadingBar::Direction::Left);
        if (d.percent) bar->setPercent(*d.percent);
    }
}

// --- building -------------------------------------------------------------------------------------

Node* createPlain(LayoutNodeType type) {
    switch (type) {
        case LayoutNodeType::Node:
            return Node::create();
        case LayoutNodeType::Scene:
            return Scene::create();
        case LayoutNodeType::Layer:
            return Layer::create();
        case LayoutNodeType::Sprite:
            return Sprite::create();
        case LayoutNodeType::ImageView:
            return ui::ImageView::create();
        case LayoutNodeType::Button:
            return ui::Button::create();
        case LayoutNodeType::Text:
            return ui::Text::create();
        case LayoutNodeType::TextField:
            return ui::TextField::create();
        case LayoutNodeType::Panel:
            return ui::Layout::create();
        case LayoutNodeType::ScrollView:
            return ui::ScrollView::create();
        case LayoutNodeType::PageView:
            return ui::PageView::create();
        case LayoutNodeType::LoadingBar:
            return ui::LoadingBar::create();
        case LayoutNodeType::ProgressTimer:
            // The empty sprite is filled in by applyTypeProperties when the layout has a picture.
            return ProgressTimer::create(Sprite::create());
        case LayoutNodeType::Scale9Sprite:
            return Scale9Sprite::create();
        case LayoutNodeType::LayerColor:
            return LayerColor::create(Color4B{255, 255, 255, 255});
        case LayoutNodeType::LayerGradient:
            return LayerGradient::create();
        case LayoutNodeType::Label:
            return Label::create();
        // buildNode makes these from their own file and never asks for one here.
        case LayoutNodeType::ProjectNode:
            return Node::create();
    }
    // A type without a case above becomes a plain node.
    return Node::create();
}

// One per top-level build, passed by reference through the whole recursion. Both stacks are pushed
// before a subtree and popped after it, so their last entries describe the place being built.
// Owners carry on into nested files, whose widgets can therefore bind to an owner in the outer
// file. The owner pointers are raw and used only while that owner's children are being built.
struct BuildContext {
    std::string fileName;                // the asked-for file, for log lines
    std::vector<std::string> fileStack;  // files being built, outermost first (loops)
    std::vector<HandlerOwner*> owners;   // custom-class ancestors that map handlers
};

void bindHandler(ui::Widget* widget, const LayoutNodeData& d, BuildContext& ctx) {
    if (d.callbackName.empty()) return;
    // Name and type are stored on the widget even if no owner is found, and an empty type counts
    // as "Click".
    widget->setCallbackName(d.callbackName);
    widget->setCallbackType(d.callbackType.empty() ? "Click" : d.callbackType);
    // Only the nearest owner is asked; if it does not know the name, owners further out are not
    // tried.
    HandlerOwner* owner = ctx.owners.empty() ? nullptr : ctx.owners.back();
    if (!owner) {
        logDebug("layout \"%s\": %s: no owner maps handlers; \"%s\" does nothing", ctx.fileName.c_str(), d.path.c_str(),
                 d.callbackName.c_str());
        return;
    }
    bool touchFirst = d.callbackType == "Touch";
    // Tries the stated kind first and then the other. For "Touch", attempt 0 looks for a touch
    // handler and attempt 1 for a click handler; for everything else the order is reversed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool touch = (attempt == 0) == touchFirst;
        if (touch) {
            if (auto cb = owner->onLocateTouchCallback(d.callbackName)) {
                widget->addTouchEventListener(std::move(cb));
                return;
            }
        } else if (auto cb = owner->onLocateClickCallback(d.callbackName)) {
            widget->addClickEventListener(std::move(cb));
            return;
        }
    }
    logDebug("layout \"%s\": %s: handler \"%s\" is not mapped; the widget has no action", ctx.fileName.c_str(),
             d.path.c_str(), d.callbackName.c_str());
}

void addToParent(Node* parent, Node* child) {
    // Only widgets can be pages. Any other child falls through to the tests below.
    if (auto* pages = dynamic_cast<ui::PageView*>(parent)) {
        if (auto* page = dynamic_cast<ui::Widget*>(child)) {
            pages->addPage(page);
            return;
        }
    }
    if (auto* scroll = dynamic_cast<ui::ScrollView*>(parent)) {
        scroll->addChild(child);
        return;
    }
    parent->addChild(child);
}

// Declared ahead because buildNode and buildFile call each other.
Node* buildFile(const std::string& filename, BuildContext& ctx);

// Builds `d` and its subtree; `parentSize` is what its layout rule measures against.
Node* buildNode(const LayoutNodeData& d, const Size& parentSize, BuildContext& ctx) {
    Node* node = nullptr;
    if (d.type == LayoutNodeType::ProjectNode) {
        // The nested root already has the properties of its own file. Those stored on the placing
        // node are laid over it and win where both exist, and the placing node's children join the
        // nested ones.
        node = buildFile(d.file, ctx);
        if (!node) return nullptr;  // logged by buildFile
        CSLoader::applyNodeProperties(node, d);
    } else if (!d.customClass.empty()) {
        bool found = false;
        // `found` tells a missing reader, which falls back to a plain node, from a reader that
        // returned null, which drops the node. The reader receives `d` and is responsible for its
        // properties: applyNodeProperties is not called on what it returns.
        node = ReaderRegistry::create(d.customClass + "Reader", d, found);
        if (!found) {
            logWarning("layout \"%s\": %s: no reader \"%sReader\"; built as a plain %s", ctx.fileName.c_str(),
                       d.path.c_str(), d.customClass.c_str(), layoutNodeTypeName(d.type));
        } else if (!node) {
            logWarning("layout \"%s\": %s: reader \"%sReader\" made nothing; node left out", ctx.fileName.c_str(),
                       d.path.c_str(), d.customClass.c_str());
            return nullptr;
        } else if (node->getParent()) {
            // Such a node already belongs to another tree, so it is not pulled into this one.
            logWarning("layout \"%s\": %s: reader \"%sReader\" gave a node that has a parent; node left out",
                       ctx.fileName.c_str(), d.path.c_str(), d.customClass.c_str());
            return nullptr;
        }
    }
    if (!node) {
        node = createPlain(d.type);
        CSLoader::applyNodeProperties(node, d);
    }
    // Runs after the stored properties, so the rule has the last word, and before the children,
    // which measure against the resulting size.
    if (d.layout) d.layout->apply(node, parentSize);
    // Done before this node is pushed as an owner: a custom widget's own handler is looked up in
    // an ancestor, not in itself.
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) bindHandler(widget, d, ctx);

    // This node maps the handlers of everything below it, unless something nearer does.
    auto* owner = dynamic_cast<HandlerOwner*>(node);
    if (owner) ctx.owners.push_back(owner);
    auto* scroll = dynamic_cast<ui::ScrollView*>(node);
    // Has to come before the children, because they measure against the inner size.
    if (scroll && d.innerSize) scroll->setInnerContainerSize(*d.innerSize);
    // The size is read again for each child, so if adding one changes it, the next measures
    // against the new size.
    for (const LayoutNodeData& c : d.children) {
        // Children of a scroll view measure against its content, not its window.
        Size size = scroll ? scroll->getInnerContainerSize() : node->getContentSize();
        Node* child = buildNode(c, size, ctx);
        // A child that failed was logged already; its siblings are still built.
        if (!child) continue;
        addToParent(node, child);
        // The rule is registered with the child's actual parent, which need not be `node`, since a
        // container may place the child in an inner node.
        if (c.layout)
            if (Node* parent = child->getParent()) parent->setChildLayoutRule(child, *c.layout);
    }
    if (owner) ctx.owners.pop_back();
    return node;
}

Node* buildTree(const LayoutFile& file, const std::string& key, BuildContext& ctx) {
    // buildFile searches this stack for loops, so the key must be on it for exactly as long as the
    // file is being built.
    ctx.fileStack.push_back(key);
    // A file's root measures against the visible screen area, even when nested; the placing node's
    // own rule is applied afterwards by buildNode.
    Node* root = buildNode(file.root, Director::getInstance().getVisibleSize(), ctx);
    ctx.fileStack.pop_back();
    return root;
}

Node* buildFile(const std::string& filename, BuildContext& ctx) {
    // The asked-for file is itself on the stack, so the limit counts nested levels only. With a
    // limit of 2, a file inside a file inside the first is built, and one more level is refused.
    if (static_cast<int>(ctx.fileStack.size()) > kLayoutMaxNestedFiles) {
        logError("layout \"%s\": files nested deeper than %d at \"%s\"; left out", ctx.fileName.c_str(),
                 kLayoutMaxNestedFiles, filename.c_str());
        return nullptr;
    }
    std::string path = FileUtils::getInstance().fullPathForFilename(filename);
    if (path.empty()) {
        logWarning("layout \"%s\": nested layout \"%s\" not found; left out", ctx.fileName.c_str(), filename.c_str());
        return nullptr;
    }
    // Only files still open count. Using one file twice side by side is fine, while A placing B
    // placing A is refused. Full paths are compared, so different names for one path are caught
    // too.
    for (const std::string& open : ctx.fileStack) {
        if (open == path) {
            logError("layout \"%s\": \"%s\" places itself; left out", ctx.fileName.c_str(), filename.c_str());
            return nullptr;
        }
    }
    // This reference keeps the parsed data alive through the build, even if the cache is purged
    // meanwhile.
    std::shared_ptr<const LayoutFile> file = loadResolved(path, filename);
    if (!file) return nullptr;
    return buildTree(*file, path, ctx);
}

Node* buildRoot(const LayoutFile& file, const std::string& key, std::string_view name) {
    BuildContext ctx;
    ctx.fileName = std::string(name);
    Node* root = buildTree(file, key, ctx);
    if (!root) return nullptr;
    // The whole tree is there: the root may now look its nodes up.
    if (auto* owner = dynamic_cast<HandlerOwner*>(root)) {
        // Holds the root during the callback, which might otherwise release the last reference to
        // it.
        RefPtr<Node> keep(root);
        owner->didLoadFromCSB();
    }
    return root;
}

}  // namespace

// --- the loader -----------------------------------------------------------------------------------

std::shared_ptr<const LayoutFile> CSLoader::loadFile(std::string_view filename) {
    const std::string path = resolveLayout(filename);
    return path.empty() ? nullptr : loadResolved(path, filename);
}

Node* CSLoader::createNode(std::string_view filename) {
    const std::string path = resolveLayout(filename);
    if (path.empty()) return nullptr;
    // Resolved and loaded separately instead of through loadFile, because buildRoot needs the path
    // as its key for the loop check.
    std::shared_ptr<const LayoutFile> file = loadResolved(path, filename);
    if (!file) return nullptr;
    return buildRoot(*file, path, filename);
}

Node* CSLoader::createNodeFromString(std::string_view text, std::string_view nameForLog) {
    LayoutParseResult parsed = parseLayoutFile(text, nameForLog);
    if (!parsed) {
        logError("layout \"%.*s\" is malformed (%s); not loaded", static_cast<int>(nameForLog.size()),
                 nameForLog.data(), parsed.error().describe().c_str());
        return nullptr;
    }
    // The text bypasses the cache and is parsed on every call. The log name doubles as the key on
    // the file stack.
    return buildRoot(**parsed, std::string(nameForLog), nameForLog);
}

ActionTimeline* CSLoader::createTimeline(std::string_view filename) {
    std::shared_ptr<const LayoutFile> file = loadFile(filename);
    // A missing or malformed file gives an empty timeline instead of null, so callers can run it
    // and set callbacks as usual.
    if (!file) return ActionTimeline::create(nullptr);
    // The timeline shares the parsed file's lifetime.
    return ActionTimeline::create(std::shared_ptr<const TimelineData>(file, &file->timeline));
}

// Sets only what the layout stores; absent fields leave the node's current values. That is why it
// also works as a second pass over the root of a nested file.
void CSLoader::applyNodeProperties(Node* node, const LayoutNodeData& d) {
    if (!node) return;
    applyTypeProperties(node, d);
    if (!d.name.empty()) node->setName(d.name);
    if (d.tag) node->setTag(*d.tag);
    // Texts and labels take their size from their text (a box comes from "areaSize").
    bool sizedByText = dynamic_cast<ui::Text*>(node) || dynamic_cast<Label*>(node);
    if (d.size && !sizedByText) node->setContentSize(*d.size);
    if (d.anchor) node->setAnchorPoint(*d.anchor);
    if (d.position) node->setPosition(*d.position);
    if (d.scale) node->setScale(d.scale->x, d.scale->y);
    if (d.rotation) node->setRotation(*d.rotation);
    if (d.skew) {
        node->setSkewX(d.skew->x);
        node->setSkewY(d.skew->y);
    }
    if (d.visible) node->setVisible(*d.visible);
    if (d.cascadeOpacity) node->setCascadeOpacityEnabled(*d.cascadeOpacity);
    if (d.cascadeColor) node->setCascadeColorEnabled(*d.cascadeColor);
    if (d.color) node->setColor(*d.color);
    if (d.opacity) node->setOpacity(*d.opacity);
    if (d.zOrder) node->setLocalZOrder(*d.zOrder);
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
        if (d.touchEnabled) widget->setTouchEnabled(*d.touchEnabled);
        if (d.swallowTouches) widget->setSwallowTouches(*d.swallowTouches);
        if (d.enabled) widget->setEnabled(*d.enabled);
        // Comes after setEnabled, so a stored brightness stands whatever enabling does to the
        // look.
        if (d.bright) widget->setBright(*d.bright);
    }
}

// Drops only the cache's own references. Timelines keep their parsed file, and later loads parse
// again.
void CSLoader::purgeCache() { fileCache().clear(); }

}  // namespace qe
