// SDL's browser audio calls these helpers of Emscripten's runtime; naming them
// as dependencies of a kept function keeps them in the page's script.
mergeInto(LibraryManager.library, {
  pq_keep_audio_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  pq_keep_audio_helpers: function () {},
});
