// Draws startPage, title and the Start button (the "@2x" files, as a phone gets) where the
// title screen puts them, and records when that first frame was drawn.
'use strict';
const CONTENT_W = 800;
const PICTURES = [
  // file, alpha, content-unit rectangle (x, y, w, h); h < 0: the full content height
  ['assets/startPage@2x.png', 0.8, [0, 0, 800, -1]],
  ['assets/title@2x.png', 1, [0, 0, 800, -1]],
  ['assets/start@2x.png', 1, [200, -380, 400, 100]],
];

const canvas = document.getElementById('canvas');
canvas.width = Math.round(innerWidth * devicePixelRatio);
canvas.height = Math.round(innerHeight * devicePixelRatio);
const gl = canvas.getContext('webgl', { alpha: false });
const contentH = (CONTENT_W * canvas.height) / canvas.width;
const unit = canvas.width / CONTENT_W;

const program = gl.createProgram();
for (const [type, source] of [
  [gl.VERTEX_SHADER, 'attribute vec2 p; attribute vec2 uv; varying vec2 v; uniform vec4 r;' +
    'void main() { v = uv; gl_Position = vec4(r.xy + p * r.zw, 0.0, 1.0); }'],
  [gl.FRAGMENT_SHADER, 'precision mediump float; varying vec2 v; uniform sampler2D t; uniform float a;' +
    'void main() { vec4 c = texture2D(t, v); gl_FragColor = vec4(c.rgb, c.a * a); }'],
]) {
  const shader = gl.createShader(type);
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  gl.attachShader(program, shader);
}
gl.linkProgram(program);
gl.useProgram(program);
const quad = gl.createBuffer();
gl.bindBuffer(gl.ARRAY_BUFFER, quad);
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1]), gl.STATIC_DRAW);
for (const [name, offset] of [['p', 0], ['uv', 8]]) {
  const at = gl.getAttribLocation(program, name);
  gl.enableVertexAttribArray(at);
  gl.vertexAttribPointer(at, 2, gl.FLOAT, false, 16, offset);
}
gl.enable(gl.BLEND);
gl.blendFunc(gl.SRC_ALPHA, gl.ONE_MINUS_SRC_ALPHA);

function texture(image) {
  const t = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D, t);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, gl.RGBA, gl.UNSIGNED_BYTE, image);
  return t;
}

async function load(file) {
  const image = new Image();
  image.src = file;
  await image.decode();
  return image;
}

// ?frames=N then draws N more frames, one an animation frame (the cost of a moving screen).
const more = Number(new URLSearchParams(location.search).get('frames') || 0);

// A text, as the game draws one over its pictures: rasterised once, drawn each frame.
function label() {
  const text = document.createElement('canvas');
  text.width = Math.round(400 * unit);
  text.height = Math.round(80 * unit);
  const context = text.getContext('2d');
  context.font = `${Math.round(60 * unit)}px sans-serif`;
  context.fillStyle = 'white';
  context.textAlign = 'center';
  context.textBaseline = 'middle';
  context.fillText('Press Start', text.width / 2, text.height / 2);
  return text;
}
PICTURES.push([null, 1, [200, -240, 400, 80]]);

Promise.all(PICTURES.map(([file]) => (file ? load(file) : label()))).then((images) => {
  const textures = images.map(texture);
  let drawn = 0;
  window.referenceFrameTimes = [];
  requestAnimationFrame(function frame(time) {
    window.referenceFrameTimes.push(time);
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.clearColor(0, 0, 0, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    textures.forEach((picture, i) => {
      const [, alpha, [x, y, w, h]] = PICTURES[i];
      const top = y < 0 ? contentH + y : y;
      const height = h < 0 ? contentH : h;
      // content units to clip space, y down
      const sx = (w * unit * 2) / canvas.width;
      const sy = (-height * unit * 2) / canvas.height;
      gl.uniform4f(gl.getUniformLocation(program, 'r'), (x * unit * 2) / canvas.width - 1,
        1 - (top * unit * 2) / canvas.height, sx, sy);
      gl.uniform1f(gl.getUniformLocation(program, 'a'), alpha * (1 - (drawn % 30) / 60));
      gl.bindTexture(gl.TEXTURE_2D, picture);
      gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
    });
    gl.finish();
    // NOTE: stamped as the game stamps its frames: once the page, its drawing done, has let the
    // browser take the frame (SDL's present yields with a zero timeout), which is when the
    // browser has committed it, pixels read back included. Drawing calls return long before the
    // GPU has run them, and under software GL the commit waits for that. The time the drawing
    // calls returned is kept as well.
    if (drawn === 0) {
      window.referenceDrawCallsMs = performance.now();
      setTimeout(() => (window.referenceFirstFrameMs = performance.now()), 0);
    }
    drawn += 1;
    if (drawn <= more) requestAnimationFrame(frame);
    else window.referenceFramesDrawn = drawn;
  });
});
