#pragma once

#include "platform/kelp/TextFormat.h"

#include <optional>
#include <string>
#include <vector>

namespace kx::kelp {

// The parsed form of a published package file (see docs/formats.md, "Kelp package"). Plain data:
// the reader fills it, UIPackage builds objects from it.

// The "format" member: kind and version.
inline constexpr const char* kPackageFormatKind = "kx.kelp";
inline constexpr int kPackageFormatVersion = 1;
// Deepest chain of nested components an object may have (guards against cycles across packages).
inline constexpr int kMaxNestingDepth = 32;

enum class ItemType { Component, Image, Atlas };

enum class ChildType { Text, Button, ProgressBar, Loader, Graph, Loader3D, Component };

struct RectDesc {
    float x = 0, y = 0, width = 0, height = 0;
};

// A child shown only while a controller of its component is on one of the listed pages.
struct GearDesc {
    std::string controller;
    std::vector<int> pages;
};

struct ChildDesc {
    ChildType type = ChildType::Component;
    std::string name;
    float x = 0, y = 0, z = 0;
    float width = 0, height = 0;
    float scaleX = 1, scaleY = 1;
    float pivotX = 0, pivotY = 0;
    bool pivotAsAnchor = false;
    bool visible = true;
    float rotationY = 0;
    int sortingOrder = 0;
    std::string text;       // text field text or button title
    TextFormat format;      // text field or button title
    float value = 0;        // progress bar
    float max = 100;        // progress bar
    std::string url;        // loader
    std::string src;        // component item (same package unless srcPackage is set)
    std::string srcPackage; // package name of src
    std::optional<GearDesc> gear;
};

struct ControllerDesc {
    std::string name;
    std::vector<std::string> pages;
    int selected = 0;
};

struct TransitionDesc {
    std::string name;
    float duration = 0;
};

struct ItemDesc {
    ItemType type = ItemType::Component;
    std::string id;
    std::string name;
    float width = 0, height = 0;
    // Component
    std::vector<ChildDesc> children;
    std::vector<ControllerDesc> controllers;
    std::vector<TransitionDesc> transitions;
    // Image
    std::string atlas;
    RectDesc rect;
    // Atlas: a bare file name beside the package file
    std::string file;
};

struct PackageDesc {
    std::string id;
    std::string name;
    std::vector<ItemDesc> items;
};

} // namespace kx::kelp
