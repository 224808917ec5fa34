// The player's guide beside the terminal, shown as HTML: doc/guide.de.md in
// German, the README's "First steps" and "Playing well" in English
// (guide.en.md, written by the build). It is fetched when first opened, and
// again when the language changes.

export function setUpGuide(details, shown, language) {
  function load() {
    if (!details.open || details.dataset.loaded === language.language) return;
    const wanted = language.language;
    details.dataset.loaded = wanted;
    loadGuide(wanted)
      .then((guide) => {
        // Only the language last asked for: an earlier one may arrive late.
        if (details.dataset.loaded === wanted) shown.replaceChildren(guide);
      })
      .catch(() => {
        if (details.dataset.loaded === wanted) delete details.dataset.loaded;
      });
  }
  details.addEventListener('toggle', load);
  language.onChange(() => {
    shown.replaceChildren();
    delete details.dataset.loaded;
    load();
  });
  load();
}

function loadGuide(language) {
  const file = 'guide.' + language + '.md';
  return fetch(file)
    .then((response) => {
      if (!response.ok) throw new Error(file + ': ' + response.status);
      return response.text();
    })
    .then(renderMarkdown);
}

// The little Markdown the guide uses: headings, paragraphs, lists whose
// items run over several lines, **bold** and `code`.
function renderMarkdown(text) {
  const fragment = document.createDocumentFragment();
  let list = null;
  let block = null;
  const finish = () => {
    block = null;
  };
  for (const line of text.split('\n')) {
    const heading = /^(#{1,4})\s+(.*)$/.exec(line);
    const item = /^[-*]\s+(.*)$/.exec(line);
    if (line.trim() === '') {
      finish();
      list = null;
    } else if (heading) {
      finish();
      list = null;
      const h = document.createElement('h' + (heading[1].length + 1));
      appendInline(h, heading[2]);
      fragment.append(h);
    } else if (item) {
      if (!list) {
        list = document.createElement('ul');
        fragment.append(list);
      }
      block = document.createElement('li');
      list.append(block);
      appendInline(block, item[1]);
    } else if (block) {
      appendInline(block, ' ' + line.trim());
    } else {
      block = document.createElement('p');
      fragment.append(block);
      appendInline(block, line.trim());
    }
  }
  return fragment;
}

function appendInline(element, text) {
  for (const part of text.split(/(\*\*[^*]+\*\*|`[^`]+`)/)) {
    if (part.startsWith('**') && part.endsWith('**') && part.length > 4) {
      const strong = document.createElement('strong');
      strong.textContent = part.slice(2, -2);
      element.append(strong);
    } else if (part.startsWith('`') && part.endsWith('`') && part.length > 2) {
      const code = document.createElement('code');
      code.textContent = part.slice(1, -1);
      element.append(code);
    } else if (part) {
      element.append(part);
    }
  }
}

