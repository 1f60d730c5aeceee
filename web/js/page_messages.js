// The page's own words in place of the game: why it cannot run, or that the player has quit.
// `say` gives a text in the player's language; the console keeps it in English.

// Marks a text for the catalogues' template (po/extract.sh); translated where it is shown.
export const N_ = (text) => text;

export function pageMessages(loading, say = (text) => text) {
  const box = document.getElementById("message");
  let stopped = false;
  // Says why the game cannot run here, instead of leaving a blank page.
  function stop(text, detail = "") {
    if (stopped) return;
    stopped = true;
    loading.style.display = "none";
    box.querySelector("p").textContent = say(text) + detail;
    box.style.display = "flex";
    console.error("kestrand: " + text + detail);
  }
  function closed() {
    box.querySelector("p").textContent = say(N_("Thanks for playing Kestrand Trivia."));
    const again = document.createElement("button");
    again.textContent = say(N_("Play again"));
    again.addEventListener("click", () => location.reload());
    box.appendChild(again);
    box.style.display = "flex";
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  }
  const cannotLoad = () => stop(N_("Kestrand Trivia could not be loaded. Please check the connection and reload."));
  // A short note over the game for a while, once.
  const note = document.getElementById("note");
  const noted = new Set();
  function tell(text, ms = 8000) {
    if (!note || noted.has(text)) return;
    noted.add(text);
    note.textContent = say(text);
    note.classList.add("shown");
    setTimeout(() => note.classList.remove("shown"), ms);
  }
  return { stop, closed, cannotLoad, tell };
}
