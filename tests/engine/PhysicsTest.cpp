/*
 * Checks point queries against box colliders by building small object trees and asking which
 * collider, if any, covers a world point. The first test places colliders through nested, scaled
 * transforms and filters by layer; the second starts from a screen position and goes through the
 * main camera to reach world space.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

TEST_F(EngineTest, OverlapPointHonoursLayersAndTransforms) {
    GameObject* picture = GameObject::Create("Picture");
    picture->layer = 8;
    picture->transform.localScale = {0.01f, 0.01f, 1};
    auto* area = picture->AddComponent<BoxCollider2D>();
    area->size = {500, 500};  // local units: 5 x 5 world units

    GameObject* plank = GameObject::Create("Plank", picture);
    // The parent's 0.01 scale applies here too: the centre lands at (-2, -2) in world space, and
    // the 105-unit box spans about -2.525 to -1.475 on each axis.
    plank->transform.localPosition = {-200, -200, 0};
    auto* plankBox = plank->AddComponent<BoxCollider2D>();
    plankBox->size = {105, 105};

    EXPECT_EQ(Physics2D::OverlapPoint({-2, -2}), plankBox) << "the later collider is on top";
    // The mask skips the plank although it lies on top, so the picture beneath answers.
    EXPECT_EQ(Physics2D::OverlapPoint({-2, -2}, LayerMask::ForLayer(8)), area);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}, LayerMask::Default), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), area);
    EXPECT_EQ(Physics2D::OverlapPoint({2.6f, 0}), nullptr) << "outside the 5-unit square";

    plank->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({-2, -2}, LayerMask::Default), nullptr);
    plank->SetActive(true);
    // The offset is in local units as well: 100 * 0.01 moves the box one world unit right, centred
    // on (-1, -2).
    plankBox->offset = {100, 0};
    EXPECT_EQ(Physics2D::OverlapPoint({-1, -2}, LayerMask::Default), plankBox);
}

TEST_F(EngineTest, AColliderOnAUiElementIsFoundAtTheTappedPoint) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
    GameObject* plank = GameObject::Create("Plank", canvas);
    plank->transform.sizeDelta = {100, 100};
    plank->transform.anchoredPosition = {200, 0};
    auto* box = plank->AddComponent<BoxCollider2D>();
    box->size = plank->transform.sizeDelta + Vector2{5, 5};

    Vector2 tap = RectTransformUtility::ScreenRect(plank).center();
    Vector2 world = Camera::main().ScreenToWorldPoint(tap).xy();
    EXPECT_EQ(Physics2D::OverlapPoint(world, LayerMask::Default), box);
    Vector2 beside = Camera::main().ScreenToWorldPoint({tap.x - 160, tap.y}).xy();
    EXPECT_EQ(Physics2D::OverlapPoint(beside, LayerMask::Default), nullptr);
}
