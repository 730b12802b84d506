#include "app/renderer.h"

#include "platform/files.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "app/debug_overlay.h"
#include "platform/ui.h"
#include "platform/work_ahead.h"

namespace ov::app {

namespace {

constexpr float kFontPixels = 48;  // rasterised large, drawn at any size
constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

double nowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

const std::string& regularFontFile() {
  static const std::string file = files::sharedFile(std::string("fonts/") + OV_FONT_NAME, OV_FONT_FILE);
  return file;
}

// The interface's two fonts rasterised into one atlas (no OpenGL needed);
// null when the regular font cannot be read.
std::unique_ptr<ImFontAtlas> buildFontAtlas() {
  auto atlas = std::make_unique<ImFontAtlas>();
  if (!atlas->AddFontFromFileTTF(regularFontFile().c_str(), kFontPixels)) return nullptr;
  atlas->AddFontFromFileTTF(kBoldFontFile, kFontPixels);
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  atlas->GetTexDataAsAlpha8(&pixels, &width, &height);  // rasterises
  return atlas;
}

std::future<std::unique_ptr<ImFontAtlas>>& fontsAhead() {
  static std::future<std::unique_ptr<ImFontAtlas>> ahead;
  return ahead;
}

}  // namespace

void Renderer::prepareFonts() {
  if (!fontsAhead().valid()) fontsAhead() = ov::workAhead(buildFontAtlas);
}

Renderer::Renderer(Engine& engine, GlWindow& window) : engine_(engine), window_(window) {
  engine_.app().drawing = true;
  IMGUI_CHECKVERSION();
  fontAtlas_ = fontsAhead().valid() ? fontsAhead().get() : buildFontAtlas();
  if (!fontAtlas_) throw std::runtime_error("cannot load the interface font " + regularFontFile());
  ImGui::CreateContext(fontAtlas_.get());
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the game
  InterfaceFonts fonts;
  fonts.regular = fontAtlas_->Fonts[0];
  fonts.bold = fontAtlas_->Fonts.Size > 1 ? fontAtlas_->Fonts[1] : fonts.regular;
  io.FontGlobalScale = 15.0f / kFontPixels;  // the overlay's own widgets
  ImGui::StyleColorsDark();
  ImGui_ImplSDL2_InitForOpenGL(window.sdl(), window.context());
#if defined(OV_GLES)
  ImGui_ImplOpenGL3_Init("#version 300 es");
#else
  ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
  ImGui_ImplOpenGL3_CreateDeviceObjects();
  keepFontAtlasAsCoverage();
  world_ = std::make_unique<WorldRenderer>();
  WorldRenderer* world = world_.get();
  interface_ = std::make_unique<InterfaceRenderer>(fonts, [world](const RenderTexture* t) {
    return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(world->textureOf(t)));
  });
}

Renderer::~Renderer() {
  engine_.app().drawing = false;
  if (msaaFramebuffer_) {
    glDeleteFramebuffers(1, &msaaFramebuffer_);
    glDeleteRenderbuffers(1, &msaaColor_);
    glDeleteRenderbuffers(1, &msaaDepth_);
  }
  world_.reset();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  fontAtlas_.reset();  // shared with the context, so it outlives it
}

// The font atlas is coverage only: one byte a texel, read as white with that
// alpha, instead of four (the atlas is a megapixel at this raster size). Its
// pixels on this side are not needed again once the driver has them.
void Renderer::keepFontAtlasAsCoverage() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* alpha = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsAlpha8(&alpha, &width, &height);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<uintptr_t>(io.Fonts->TexID)));
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#if defined(OV_GLES)
  // WebGL has no swizzle: white with the coverage as alpha, two bytes a texel.
  std::vector<unsigned char> whiteAlpha(static_cast<size_t>(width) * static_cast<size_t>(height) * 2, 255);
  for (size_t i = 0; i < whiteAlpha.size() / 2; ++i) whiteAlpha[2 * i + 1] = alpha[i];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
               whiteAlpha.data());
#else
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, 0);
  io.Fonts->ClearTexData();
  io.Fonts->ClearInputData();  // the font files' data: only a rebuild reads them
}

void Renderer::processEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

bool Renderer::overlayWantsPointer() const { return overlayVisible_ && ImGui::GetIO().WantCaptureMouse; }

void Renderer::resolveTarget(int width, int height, int samples) {
  if (msaaFramebuffer_ && width == msaaWidth_ && height == msaaHeight_ && samples == msaaSamples_) return;
  if (!msaaFramebuffer_) {
    glGenFramebuffers(1, &msaaFramebuffer_);
    glGenRenderbuffers(1, &msaaColor_);
    glGenRenderbuffers(1, &msaaDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msaaFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
  msaaWidth_ = width;
  msaaHeight_ = height;
  msaaSamples_ = samples;
}

void Renderer::drawFrame() {
  double now = nowSeconds();
  if (lastTime_ >= 0) {
    frameTimes_.push_back(static_cast<float>((now - lastTime_) * 1000.0));
    if (frameTimes_.size() > 120) frameTimes_.pop_front();
  }
  lastTime_ = now;
  if (engine_.input().keyPressed("F3")) overlayVisible_ = !overlayVisible_;

  int width = 0, height = 0;
  window_.drawableSize(width, height);
  if (width <= 0 || height <= 0) return;  // minimised
  UiSystem& ui = UiSystem::of(engine_);
  ui.setScreenSize({static_cast<float>(width), static_cast<float>(height)});

  world_->beginFrame();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  int samples = std::min(engine_.app().quality.antiAliasing, static_cast<int>(maxSamples));
  // The window's view first, then the pictures the interface shows (mirrors,
  // the minimap): a software rasteriser fills the big view while this thread
  // prepares the small ones, instead of waiting for them before it starts.
  if (samples >= 2) {
    resolveTarget(width, height, samples);
    world_->renderMain(engine_, width, height, msaaFramebuffer_);
    world_->renderTextures(engine_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    world_->renderMain(engine_, width, height, 0);
    world_->renderTextures(engine_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // Hands the world to the driver now: a software rasteriser then fills it
  // while this thread builds the interface.
  glFlush();

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // The interface model works in drawable pixels.
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  ImGui::NewFrame();
  interface_->draw(*ImGui::GetBackgroundDrawList(), ui.drawList());
  if (overlayVisible_) drawOverlay();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Renderer::drawOverlay() {
  float mean = frameTimes_.empty() ? 0 : std::accumulate(frameTimes_.begin(), frameTimes_.end(), 0.0f) / frameTimes_.size();
  float worst = frameTimes_.empty() ? 0 : *std::max_element(frameTimes_.begin(), frameTimes_.end());
  drawDebugOverlay(engine_, DebugFigures{mean, worst, world_->stats()});
}

}  // namespace ov::app
