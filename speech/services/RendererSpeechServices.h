// speech/services/RendererSpeechServices.h: hands the speech library's entry points to the renderer.
#pragma once

/// Registers the speech library with the renderer, so that its speech operations work; called
/// once by each program at start-up (the renderer itself never links the speech library).
void RegisterRendererSpeechServices();
