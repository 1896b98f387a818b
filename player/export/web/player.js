// Plays a show exported by Orvaplay, as the player plays it: the start video,
// the opening, the page list, Next and Back, Read, Pause and Resume, Auto
// Read, the talking agent, its captions and the music. Everything it needs
// is in show.js and beside this file; it asks nothing of any server, so it
// works from file:.
(() => {
    'use strict';
    const show = window.orvantaShow;
    const $ = (id) => document.getElementById(id);
    const root = $('show');
    let frame = $('page');
    const voice = $('voice');
    const list = Array.from(document.querySelectorAll('#pages button'));
    const buttons = {read: $('read'), pause: $('pause'), resume: $('resume'), back: $('back'),
        next: $('next')};
    const autoRead = $('autoread');
    const status = $('status');
    const caption = $('caption');
    const captionsButton = $('cc');
    // The wait after a page is chosen before Auto Read reads it, as in the player.
    const pageWaitMs = 500;

    let current = -1; // the page list's chosen row; -1 is the welcome page
    let pageChange = 0;
    let pageWait = null;
    let opened = false;

    const pageAt = (row) => (row < 0 ? show.welcome : show.pages[row]);

    function say(text) {
        status.textContent = text;
    }

    // ---- The page view: each page is a file of its own, shown in a frame that
    // this document cannot reach into, nor the page's scripts out of it. A
    // small script in the page (page-bridge.js) marks its words when told to
    // and tells of the keys and touches made in it, all by messages.

    let marks = false; // whether the page's read-along marks are prepared
    let loads = 0; // of the frame: the page itself, then pages a link led to
    const answers = new Map(); // the page's answer awaited, by its kind

    function tellPage(message) {
        if (frame.contentWindow)
            frame.contentWindow.postMessage(Object.assign({orvanta: true}, message), '*');
    }

    function answerOf(type, change) {
        return new Promise((resolve) => answers.set(type, {change, resolve}));
    }

    // A new frame for each page: the browser's Back then leaves the show, not a page.
    function replaceFrame(src) {
        const fresh = document.createElement('iframe');
        for (const name of ['id', 'title', 'sandbox'])
            fresh.setAttribute(name, frame.getAttribute(name) || '');
        fresh.src = src;
        fresh.addEventListener('load', frameLoaded);
        loads = 0;
        const focused = document.activeElement === frame;
        frame.replaceWith(fresh);
        frame = fresh;
        if (focused)
            fresh.focus();
    }

    const frameLoad = {waiting: null};
    function frameLoaded() {
        if (++loads === 1) {
            if (frameLoad.waiting)
                frameLoad.waiting();
            return;
        }
        // The user followed a link in the page: the agent stops, as in the player.
        marks = false;
        resetVoice();
        showStop(true);
    }

    async function writePage(page, change) {
        marks = false;
        const loaded = new Promise((resolve) => (frameLoad.waiting = resolve));
        replaceFrame(page.src);
        await loaded;
        if (change !== pageChange)
            return;
        tellPage({type: 'keys', keys: {names: keyNames, page: show.keys.page, field: show.keys.field}});
        const prepared = answerOf('prepared', change);
        tellPage({type: 'prepare', change});
        const nodes = (await prepared).nodes;
        // Marks go where the export found the text; a page that shows other
        // text now (its script changed it) is read without them.
        if (change === pageChange && nodes.length === page.nodes.length
            && nodes.every((length, i) => length === page.nodes[i]))
            marks = true;
    }

    // What the page tells, from its own frame only.
    window.addEventListener('message', (e) => {
        const m = e.data;
        if (e.source !== frame.contentWindow || !m || !m.orvanta)
            return;
        const awaited = answers.get(m.type);
        if (awaited && awaited.change === m.change) {
            answers.delete(m.type);
            awaited.resolve(m);
        }
        if (m.type === 'marked' && marks && m.change === pageChange)
            $('page-region').dataset.marked = m.word;
        else if (m.type === 'key' && opened && Object.hasOwn(actions, m.action))
            actions[m.action]();
        else if (m.type === 'gesture')
            runGestureWaiters();
        else if (m.type === 'touch')
            pageSwipe(m.phase, m.count, m.x, m.y);
    });

    function markWord(word) {
        const p = spoken;
        const at = word * 6;
        const sentence = p.words[at + 1] >= 0 ? p.sentences[p.words[at + 1]] : null;
        const range = p.words[at + 2] >= 0 ? p.words.slice(at + 2, at + 6) : null;
        showCaption(p.words[at + 1] >= 0 && p.captions ? p.captions[p.words[at + 1]] : '');
        if (marks)
            tellPage({type: 'show', change: pageChange, sentence, word: range});
    }

    function clearMarks() {
        showCaption('');
        delete $('page-region').dataset.marked;
        if (marks)
            tellPage({type: 'clear'});
    }

    // ---- The voice: the page's speech, recorded at export, with the time of
    // each word and each mouth shape.

    let spoken = null; // the page whose speech the voice holds
    let heardWord = -1;

    function lastAtOrBefore(flat, stride, ms) {
        let lo = 0;
        let hi = flat.length / stride - 1;
        let found = -1;
        while (lo <= hi) {
            const mid = (lo + hi) >> 1;
            if (flat[mid * stride] <= ms) {
                found = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return found;
    }

    function followVoice() {
        if (!spoken)
            return;
        const ms = voice.currentTime * 1000;
        const shape = lastAtOrBefore(spoken.mouth, 2, ms);
        agent.setMouth(shape < 0 ? 0 : spoken.mouth[shape * 2 + 1]);
        const word = lastAtOrBefore(spoken.words, 6, ms);
        if (word !== heardWord) {
            heardWord = word;
            if (word >= 0)
                markWord(word);
        }
        if (!voice.paused && !voice.ended)
            requestAnimationFrame(followVoice);
    }

    voice.addEventListener('playing', () => requestAnimationFrame(followVoice));
    // The music makes way for the voice while it is heard.
    voice.addEventListener('playing', () => music && music.duck(true));
    for (const type of ['pause', 'ended', 'emptied'])
        voice.addEventListener(type, () => music && music.duck(false));
    voice.addEventListener('ended', () => {
        clearMarks();
        agent.setMouth(0);
        spoken = null;
    });

    // Stops the speech and drops it; the buttons stay as the user left them.
    function resetVoice() {
        voice.pause();
        voice.removeAttribute('src');
        voice.load();
        spoken = null;
        heardWord = -1;
        clearMarks();
        agent.setMouth(0);
    }

    function showStop(stop) {
        buttons.pause.hidden = !stop;
        buttons.resume.hidden = stop;
    }

    function refusedToPlay(error) {
        if (error && error.name === 'NotAllowedError') {
            say('Press Read to hear the agent read this page.');
            waitForGesture(() => {
                say('');
                if (spoken && voice.paused && !buttons.pause.hidden)
                    voice.play().catch(() => {});
            });
        }
    }

    function read() {
        resetVoice();
        showStop(true);
        const page = pageAt(current);
        // Without an agent nothing is read; a picture has nothing to read.
        if (!agent.shown || !page.voice)
            return;
        spoken = page;
        voice.src = page.voice;
        voice.currentTime = 0;
        voice.play().catch(refusedToPlay);
    }

    function pause() {
        voice.pause();
        // The mouth and the mark stay where the voice stopped.
        followVoice();
        showStop(false);
    }

    function resume() {
        if (spoken && !voice.ended)
            voice.play().catch(refusedToPlay);
        showStop(true);
    }

    // ---- Captions: the sentence being heard, under the page, while CC is on.

    function showCaption(text) {
        if (caption.textContent !== (text || ''))
            caption.textContent = text || '';
    }

    function toggleCaptions() {
        const on = captionsButton.getAttribute('aria-pressed') !== 'true';
        captionsButton.setAttribute('aria-pressed', String(on));
        root.classList.toggle('captions', on);
        caption.hidden = !on;
    }

    // ---- Pages: the list, Next and Back.

    function choosePage(row) {
        current = row;
        pageChange++;
        const change = pageChange;
        list.forEach((b, i) => {
            if (i === row)
                b.setAttribute('aria-current', 'page');
            else
                b.removeAttribute('aria-current');
        });
        if (row >= 0)
            list[row].scrollIntoView({block: 'nearest'});
        resetVoice();
        // What was paused is gone with the page it was on.
        showStop(true);
        const page = pageAt(row);
        frame.setAttribute('title', page.title);
        root.dataset.page = String(row);
        writePage(page, change);
        // Pages chosen during the wait join it: only the page stopped at is read.
        clearTimeout(pageWait);
        pageWait = setTimeout(() => {
            pageWait = null;
            if (autoRead.checked)
                read();
        }, pageWaitMs);
    }

    function next() {
        if (current < list.length - 1)
            choosePage(current + 1);
    }

    function back() {
        if (current > 0)
            choosePage(current - 1);
    }

    list.forEach((b, row) => {
        b.addEventListener('click', () => choosePage(row));
        // The list's own keys: Up and Down choose the page above and below.
        b.addEventListener('keydown', (e) => {
            if (e.altKey || e.ctrlKey || e.metaKey || e.shiftKey)
                return;
            const to = e.key === 'ArrowDown' ? row + 1 : e.key === 'ArrowUp' ? row - 1 : -2;
            if (to < 0 || to >= list.length)
                return;
            e.preventDefault();
            e.stopPropagation();
            list[to].focus();
            choosePage(to);
        });
    });
    // A click on the bar leaves the keyboard where it was, so Space goes on
    // being the next page, as in the player.
    for (const control of document.querySelectorAll('.bar > button, .bar > .autoread'))
        control.addEventListener('mousedown', (e) => e.preventDefault());
    buttons.next.addEventListener('click', next);
    buttons.back.addEventListener('click', back);
    buttons.read.addEventListener('click', read);
    buttons.pause.addEventListener('click', pause);
    buttons.resume.addEventListener('click', resume);
    captionsButton.addEventListener('click', toggleCaptions);

    // ---- The presenter keys, as the player reads them (the table comes from
    // the player itself), in this document and in the page's.

    function focusKind(doc) {
        const el = doc.activeElement;
        if (!el || el === doc.body || el === doc.documentElement)
            return 'window';
        if (el === frame)
            return 'page';
        if (el.localName === 'input' && el.type === 'checkbox')
            return 'checkbox';
        if (el.localName === 'input' && el.type === 'range')
            return 'slider';
        if (el.localName === 'button')
            return 'button';
        if (el.isContentEditable || /^(input|textarea|select)$/i.test(el.localName))
            return 'field';
        return 'window';
    }

    const keyNames = {ArrowRight: 'Right', ArrowLeft: 'Left', PageDown: 'PageDown',
        PageUp: 'PageUp', Home: 'Home', End: 'End', ' ': 'Space', Enter: 'Enter', r: 'R', R: 'R',
        p: 'P', P: 'P'};
    const actions = {
        next, back, read,
        first: () => list.length && choosePage(0),
        last: () => list.length && choosePage(list.length - 1),
        pauseOrResume: () => (buttons.resume.hidden ? pause() : resume()),
    };

    function onKey(e) {
        if (!opened)
            return;
        const kind = focusKind(document);
        // Up and Down scroll a long page from anywhere but a control that uses them.
        if ((e.key === 'ArrowUp' || e.key === 'ArrowDown') && (kind === 'window' || kind === 'button')
            && !e.altKey && !e.ctrlKey && !e.metaKey && !e.shiftKey) {
            e.preventDefault();
            tellPage({type: 'scroll', by: e.key === 'ArrowUp' ? -40 : 40});
            return;
        }
        const name = keyNames[e.key];
        if (!name)
            return;
        const mods = (e.ctrlKey ? 'Ctrl+' : '') + (e.altKey ? 'Alt+' : '')
            + (e.metaKey ? 'Meta+' : '') + (e.shiftKey ? 'Shift+' : '');
        const table = show.keys[kind];
        const action = table && table[mods + name];
        if (!action)
            return;
        e.preventDefault();
        e.stopPropagation();
        // A held key: one press, one page.
        if (!e.repeat)
            actions[action]();
    }

    document.addEventListener('keydown', onKey, true);

    // ---- Touch: a swipe across the page goes to the next or previous page.

    function swipes() {
        let start = null;
        return (phase, count, x, y) => {
            if (phase === 'touchstart') {
                start = count === 1 ? {x, y} : null;
                return;
            }
            if (!start || !opened || count !== 1)
                return;
            const dx = x - start.x;
            const dy = y - start.y;
            start = null;
            if (Math.abs(dx) > 80 && Math.abs(dx) > 2 * Math.abs(dy))
                (dx < 0 ? next : back)();
        };
    }
    // Touches in the page come as messages.
    const pageSwipe = swipes();

    function watchSwipes(target) {
        const swipe = swipes();
        for (const phase of ['touchstart', 'touchend']) {
            target.addEventListener(phase, (e) => {
                const list = phase === 'touchstart' ? e.touches : e.changedTouches;
                swipe(phase, list.length, list.length ? list[0].clientX : 0,
                    list.length ? list[0].clientY : 0);
            }, {passive: true});
        }
    }

    // ---- Browsers start sound only after a first click or key.

    const gestureWaiters = [];
    function waitForGesture(run) {
        gestureWaiters.push(run);
    }
    function runGestureWaiters() {
        const waiting = gestureWaiters.splice(0);
        waiting.forEach((run) => run());
    }
    // A click or key in the page counts too (it tells of it): it lets this
    // document play sound.
    for (const type of ['pointerdown', 'keydown'])
        window.addEventListener(type, runGestureWaiters, true);

    // ---- The agent: its skin, eyes and faces from the agent file, the mouth
    // drawn from the speech's mouth shapes, the faces and eyes changing as
    // the player's timer changes them.

    const agent = (() => {
        const a = show.agent;
        const canvas = $('agent');
        // A show without an agent has its music all the same.
        const self = {shown: false, setMouth() {}, async show() {}};
        if (!a)
            return self;
        const pictures = {};
        let face = 1;
        let eyes = a.eyesHome;
        let mouth = 0;
        let ctx = null;

        function draw() {
            if (!ctx)
                return;
            ctx.globalCompositeOperation = 'source-over';
            ctx.clearRect(0, 0, a.width, a.height);
            ctx.drawImage(pictures.skin, 0, 0);
            if (pictures.eyes)
                ctx.drawImage(pictures.eyes, eyes[0], eyes[1]);
            if (pictures['face' + face])
                ctx.drawImage(pictures['face' + face], a.faceAt[0], a.faceAt[1]);
            const m = a.mouth;
            if (m && pictures.mouth) {
                const sx = (mouth % m.columns) * m.cellWidth;
                const sy = Math.floor(mouth / m.columns) * m.cellHeight;
                ctx.drawImage(pictures.mouth, sx, sy, m.cellWidth, m.cellHeight, m.x, m.y,
                    m.width, m.height);
            }
            // The window's outline: nothing shows outside the skin.
            ctx.globalCompositeOperation = 'destination-in';
            ctx.drawImage(pictures.skin, 0, 0);
            canvas.dataset.face = String(face);
            canvas.dataset.mouth = String(mouth);
            canvas.dataset.eyes = eyes.join(',');
        }

        let tick = 0;
        function animate() {
            const t = a.ticks;
            const at = (tick % (t.length / 4)) * 4;
            tick++;
            face = t[at + 1];
            eyes = [t[at + 2], t[at + 3]];
            draw();
            setTimeout(animate, t[at]);
        }

        function load(name, src) {
            return new Promise((resolve) => {
                if (!src)
                    return resolve();
                const img = new Image();
                img.onload = () => {
                    pictures[name] = img;
                    resolve();
                };
                img.onerror = () => resolve();
                img.src = src;
            });
        }

        self.show = async () => {
            const loads = [load('skin', a.skin), load('eyes', a.eyes),
                load('mouth', a.mouth && a.mouth.sprite)];
            a.faces.forEach((src, k) => loads.push(load('face' + k, src)));
            await Promise.all(loads);
            if (!pictures.skin)
                return;
            const ratio = window.devicePixelRatio || 1;
            canvas.width = Math.round(a.width * ratio);
            canvas.height = Math.round(a.height * ratio);
            canvas.style.width = a.width + 'px';
            canvas.style.height = a.height + 'px';
            ctx = canvas.getContext('2d');
            ctx.scale(ratio, ratio);
            canvas.hidden = false;
            self.shown = true;
            draw();
            if (a.ticks.length)
                setTimeout(animate, a.firstTick);
        };
        self.setMouth = (cell) => {
            if (cell !== mouth) {
                mouth = cell;
                draw();
            }
        };
        return self;
    })();

    // ---- The music: at half volume, as many times as the player plays it.

    let music = null;

    async function startMusic() {
        const m = show.music;
        if (!m)
            return;
        const control = $('music');
        const play = $('music-play');
        const volume = $('music-volume');
        music = await window.orvantaMusic.create(m, $('tune'));
        music.setVolume(volume.value / 100);
        control.hidden = false;
        music.onchange = () => {
            const paused = music.paused();
            play.classList.toggle('paused', paused);
            play.setAttribute('aria-label', paused ? 'Play music' : 'Pause music');
        };
        play.addEventListener('click', () => {
            (music.paused() ? music.play() : music.pause()).catch(() => {});
        });
        volume.addEventListener('input', () => music.setVolume(volume.value / 100));
        if (!voice.paused)
            music.duck(true);
        music.play().catch((e) => {
            music.onchange();
            if (e && e.name === 'NotAllowedError')
                waitForGesture(() => music.paused() && music.play().catch(() => {}));
        });
    }

    // ---- Start: the start video, then the window opens and the agent reads
    // the welcome page.

    function open() {
        const narrow = root.classList.contains('narrow');
        const done = () => {
            if (opened)
                return;
            opened = true;
            root.classList.add('opened');
            root.inert = false;
            firstActivation();
        };
        root.classList.remove('closed');
        if (narrow || matchMedia('(prefers-reduced-motion: reduce)').matches)
            return done();
        $('page-region').addEventListener('transitionend', done, {once: true});
        setTimeout(done, 1500);
    }

    async function firstActivation() {
        await agent.show();
        startMusic();
        read();
    }

    // A start video that does not start, or stops moving, for this long
    // gives way to the show.
    const videoPatienceMs = 5000;

    function playStartVideo() {
        const overlay = $('start-video');
        const video = $('video');
        let ended = false;
        let watching = null;
        let playing = false;
        let seen = -1;
        let movedAt = performance.now();
        const end = () => {
            if (ended)
                return;
            ended = true;
            clearInterval(watching);
            video.pause();
            video.removeAttribute('src');
            video.load();
            overlay.hidden = true;
            open();
        };
        overlay.hidden = false;
        video.addEventListener('ended', end);
        video.addEventListener('error', end);
        overlay.addEventListener('click', end);
        document.addEventListener('keydown', function skip(e) {
            // The key that started the show, still held, does not skip it.
            if (e.repeat)
                return;
            document.removeEventListener('keydown', skip, true);
            e.preventDefault();
            e.stopPropagation();
            end();
        }, true);
        video.src = show.video;
        watching = setInterval(() => {
            const now = performance.now();
            if (video.currentTime !== seen) {
                seen = video.currentTime;
                movedAt = now;
            }
            if (now - movedAt >= videoPatienceMs || (playing && (video.paused || video.ended)))
                end();
        }, 250);
        const started = () => (playing = true);
        video.play().then(started).catch(() => {
            // A browser that still wants a click for sound plays it without.
            video.muted = true;
            video.play().then(started).catch(end);
        });
    }

    // ---- Browsers play sound only after a click or a key: the show waits
    // for one, and says so.

    const quietKeys = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'Escape']);

    function waitForStart() {
        const prompt = $('start');
        prompt.hidden = false;
        prompt.focus({preventScroll: true});
        const go = (e) => {
            if (e.type === 'keydown' && quietKeys.has(e.key))
                return;
            e.preventDefault();
            e.stopPropagation();
            window.removeEventListener('click', go, true);
            window.removeEventListener('keydown', go, true);
            prompt.hidden = true;
            if (show.video)
                playStartVideo();
            else
                open();
        };
        window.addEventListener('click', go, true);
        window.addEventListener('keydown', go, true);
    }

    function fitScreen() {
        root.classList.toggle('narrow', window.innerWidth < show.narrowBelow);
    }

    window.addEventListener('resize', fitScreen);
    fitScreen();
    // As the player's window, the show takes no input until it has opened.
    root.inert = true;
    watchSwipes($('page-region'));
    choosePage(-1);
    clearTimeout(pageWait);
    waitForStart();
})();
