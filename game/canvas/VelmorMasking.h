// The paint canvas: keeps the pixels of one texture in memory, shows it on the object's mesh
// through a texture property of the renderer's material, and paints it under the pointer (or an
// object it follows), reporting its alpha percentage every 30th stamp. Every activity of the
// workshop is one of these being erased or filled.
//
// Sections of VelmorMasking.cpp: set-up and buffers, clear and export, setters and preview,
// stamps and coverage, pointer painting and strokes, upload and destruction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventSystem.h"
#include "game/canvas/CanvasPixels.h"
#include "game/canvas/CircleFootprint.h"
#include "game/canvas/PixelBuffer.h"

/// What pressing and dragging the pointer does (32-bit).
enum class DrawMode : std::int32_t { Default = 0, CustomBrush = 1, FloodFill = 2, Pattern = 3, ShapeLines = 4, Eraser = 5 };

template <>
struct engine::EnumNames<DrawMode> {
  static const std::vector<std::string>& names() {
    static const std::vector<std::string> n{"Default", "CustomBrush", "FloodFill", "Pattern", "ShapeLines", "Eraser"};
    return n;
  }
};

class VelmorMasking : public engine::Behaviour {
 public:
  /// Handler of OnPrecentageAlphaChange.
  using onAlphaChange = void(float precentage);
  /// Handler of AreaPaintedEvent (never raised).
  using AreaWasPainted = void(int fullArea, int filledArea, float percentageFilled, engine::Vec3 point);

  // --- Mouse or Touch -------------------------------------------------------------------------
  bool enableTouch = false;
  bool stopTouch = false;
  bool isInitialAlphaZero = false;
  /// Layers (bit n = layer n) the pointer ray may hit; must include the canvas's own layer.
  std::uint32_t paintLayerMask = 1;

  // --- Brush Settings -------------------------------------------------------------------------
  bool isFollowObject = false;
  engine::Ref<engine::Object> objectToFollow;
  bool connectBrushStokes = true;
  /// Circle and custom stamps use only its alpha (255 = the clearing image's own alpha).
  engine::Color32 paintColor{0, 0, 0, 0};
  /// Radius of the circle brush in canvas pixels.
  int brushSize = 24;
  int brushSizeMin = 1;
  int brushSizeMax = 64;
  int brushSizeX1 = 0;
  int brushSizeXbrushSize = 0;
  int brushSizeX4 = 0;
  /// Stamp spacing of interpolated strokes; initialization leaves it alone.
  int brushSizeDiv4 = 6;
  bool realTimeTexUpdate = true;
  /// Seconds between refreshes when realTimeTexUpdate is off.
  float textureUpdateSpeed = 0.1f;
  /// Game time after which the next throttled refresh may happen.
  float nextTextureUpdate = 0;
  float brushAlphaStrength = 0.01f;
  float brushAlphaStrengthVal = 0.01f;
  float alphaLerpVal = 0.1f;
  float brushAlphaLerpVal = 0.1f;

  // --- Options --------------------------------------------------------------------------------
  DrawMode drawMode = DrawMode::Default;
  bool useLockArea = false;
  bool useMaskLayerOnly = false;
  bool smoothenMaskEdges = false;
  bool useThreshold = false;
  std::uint8_t paintThreshold = 128;
  bool getAreaSize = false;
  int initialX = 0, initialY = 0;
  engine::Event<int, int, float, engine::Vec3> AreaPaintedEvent;
  PixelBuffer lockMaskPixels;
  bool canDrawOnBlack = true;
  /// Added to the screen-derived canvas size; scaled in place at every initialization.
  engine::Vec2 canvasSizeAdjust{0, 0};
  std::string targetTexture = "_MainTex";
  engine::FilterMode filterMode = engine::FilterMode::Point;
  engine::Color32 clearColor{255, 255, 255, 255};

  // --- Custom Brushes -------------------------------------------------------------------------
  std::vector<engine::AssetRef<engine::Texture>> customBrushes;
  int selectedBrush = 0;
  PixelBuffer customBrushBytes;
  int customBrushWidth = 0, customBrushHeight = 0;
  int customBrushWidthHalf = 0;
  int texWidthMinusCustomBrushWidth = 0, texHeightMinusCustomBrushHeight = 0;

  // --- Line Drawing ---------------------------------------------------------------------------
  engine::Ref<engine::Object> previewLineCircle;
  engine::Ref<engine::Object> previewLineCircleStart, previewLineCircleEnd;
  bool haveStartedLine = false;
  int firstClickX = 0, firstClickY = 0;
  bool snapLinesToGrid = false;
  int gridResolution = 128;
  int gridSize = 10;
  float scaleAdjust = 1;
  static constexpr float BASE_WIDTH = 800.0f;
  static constexpr float BASE_HEIGHT = 480.0f;

  // --- Overrides ------------------------------------------------------------------------------
  float resolutionScaler = 1;
  bool overrideResolution = false;
  int overrideWidth = 1024, overrideHeight = 768;
  int texWidth = 0, texHeight = 0;
  bool wasTouching = false;
  bool wentOutside = false;
  bool usingClearingImage = false;
  engine::Vec2 pixelUV, pixelUVOld;
  std::vector<engine::Vec2> pixelUVs, pixelUVOlds;
  /// Pixels changed since the last upload.
  bool textureNeedsUpdate = false;
  bool isUIVisible = true;
  engine::Event<float> OnPrecentageAlphaChange;
  engine::Ref<engine::Camera> cam;
  engine::RaycastHit hit;
  engine::Ref<engine::MeshRenderer> myRenderer;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::AssetRef<engine::Texture> drawingTexture;
  engine::Ref<engine::EventSystem> eventSystem;
  PixelBuffer pixels;
  PixelBuffer maskPixels;
  PixelBuffer clearPixels;
  engine::Vec3 location;
  engine::Touch touch;
  engine::Vec3 offset;
  int i = 0;
  /// Stamps left until the next alpha-percentage computation.
  int checkAlphaValue = 30;

  // --- Engine steps ---------------------------------------------------------------------------
  void onBuilt() override;
  void onCreate() override;
  void onFrame() override;
  void onDestroy() override;

  // --- Set-up, clearing, export ---------------------------------------------------------------
  /// Makes, ahead, the buffers and texture of this canvas's first initialization when their size
  /// is known already (a texture in its material gives it): for a canvas switched on later in
  /// play, whose start then takes them instead of the heap. Nothing for a canvas set up already.
  void prepareBuffers();
  void InitializeEverything();
  void ReadClearingImage();
  void ReadCurrentCustomBrush();
  void ClearImage();
  void ClearImage(bool updateUndoBuffer);
  void ClearImageWithImage();
  void ClearImageWithAlphaZero();
  void SetCanvasImage(engine::AssetRef<engine::Texture> newTexture);
  /// A new texture of the canvas (scaled down by resolutionScaler); the caller owns it.
  engine::AssetRef<engine::Texture> GetCanvasAsTexture();
  /// The screen under the canvas mesh as a new texture (nullptr without a mesh of 4 corners).
  engine::AssetRef<engine::Texture> GetScreenshot();

  // --- Brush and mode -------------------------------------------------------------------------
  void SetBrushSize(int newSize);
  void SetPaintColor(engine::Color32 newColor);
  void SetBrushAlphaStrength(float val);
  void SetDrawModeLine();
  void SetDrawModeBrush();
  void SetDrawModeFill();
  void SetDrawModeShapes();
  void SetDrawModePattern();
  void SetDrawModeEraser();

  // --- Stamps and utilities -------------------------------------------------------------------
  void DrawCircle(int x, int y);
  void EraseWithImage(int x, int y);
  void DrawPatternCircle(int x, int y);
  void DrawPoint(int x, int y);
  void DrawPoint(int pixel);
  int SnapToGrid(int val) const;

  // --- Strokes --------------------------------------------------------------------------------
  void DrawLine(int startX, int startY, int endX, int endY);
  void DrawLine(engine::Vec2 start, engine::Vec2 end);
  void DrawShapeLinePreview(int x, int y);
  engine::Vec3 PixelToWorld(int x, int y);

  // --- For tests and tools --------------------------------------------------------------------
  /// Transparent pixels of the canvas, kept exact across every write.
  long long transparentPixelCount() const { return tally_.transparent; }
  /// The rectangle changed since the last upload.
  engine::RectI dirtyRect() const { return tally_.dirty.rect(); }

  static void reflect(engine::Fields<VelmorMasking>& f);

 private:
  void StartupValidation();
  void UpdateLineModePreviewObjects();
  void UpdateTexture();
  void DrawCustomBrush(int px, int py);
  std::uint8_t ByteLerp(std::uint8_t value1, std::uint8_t value2, float amount) const;
  bool IsSameColor(engine::Color32 a, std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
  void CheckAlphaPrecentage();
  void TouchPaint();
  void MousePaint();
  void DrawLineWithBrush(engine::Vec2 start, engine::Vec2 end);
  void DrawLineWithPattern(engine::Vec2 start, engine::Vec2 end);
  void EraseWithImageLine(engine::Vec2 start, engine::Vec2 end);

  CanvasPixels canvas();
  engine::Input& input() const;
  engine::Vec2i screenSize() const;
  /// Casts the pointer ray through a screen point into `hit`.
  bool castPointerRay(engine::Vec2 screenPoint);
  engine::Vec2 paintPosition() const;
  void stampAt(int x, int y);
  void parkPreview();
  void uploadWhole();

  CanvasTally tally_;
  CircleFootprint footprint_;
  bool warnedStrokes_ = false;  // the stroke warning is said once per canvas, not per activation
  std::vector<std::uint8_t> shotRows_;  // GetScreenshot's read-back, kept from photo to photo
  // What prepareBuffers made; the first initialization takes each one whose size still matches,
  // untouched (as new as one made then), and makes the others as before.
  struct Prepared {
    PixelBuffer pixels, clear;
    engine::AssetRef<engine::Texture> texture;
  };
  Prepared prepared_;
  PixelBuffer preparedOr(PixelBuffer& made, std::size_t bytes);
  engine::AssetRef<engine::Texture> preparedTexture(int w, int h);
};
