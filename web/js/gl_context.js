// NOTE: the game's own WebGL context, made early on its canvas with the attributes SDL asks for:
// a canvas has one context, so SDL's request later gets this one, ready, and the title's
// pictures can go into it while the program is still loading.
const GL_ATTRIBUTES = { alpha: false, depth: true, stencil: false, antialias: false };

export function makeContext(canvas) {
  try {
    // At the pixel size SDL gives it (its CSS size times the pixel ratio, whole pixels), so its
    // drawing buffer is made once, now, and not again when the program opens its window.
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.trunc(box.width * ratio));
    canvas.height = Math.max(1, Math.trunc(box.height * ratio));
    return canvas.getContext("webgl", GL_ATTRIBUTES);
  } catch (e) {
    return null;
  }
}

// A texture of the context holding a decoded picture (its RGBA bytes, or a bitmap), set up as
// SDL sets up its own (clamped); null where WebGL refuses it. The context's bindings are left
// as they were: none.
export function upload(gl, picture) {
  const texture = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, texture);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
  // A bitmap is as the file holds it already (no colour conversion asked for): told so, the
  // browser copies it as it is, the same pixels in less time.
  gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
  try {
    if (picture.pixels) {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, picture.width, picture.height, 0, gl.RGBA, gl.UNSIGNED_BYTE, picture.pixels);
    } else {
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, picture.bitmap);
    }
    return texture;
  } catch (e) {
    gl.deleteTexture(texture);
    return null;
  } finally {
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.BROWSER_DEFAULT_WEBGL);
    gl.bindTexture(gl.TEXTURE_2D, null);
  }
}
